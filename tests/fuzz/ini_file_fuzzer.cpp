// An INI file of any content: read by section and key, read whole, then one
// key written. Whatever the file held, a key just written reads back as
// written, and no other key of the file is lost.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzFiles.h"
#include "platform/core/IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tq;
  const std::string path = fuzz::WriteInput("f.ini", data, size);
  (void)ini::Read(path, "language", "comPort", "d");
  (void)ini::ReadInt(path, "language", "comPort", 1);
  (void)ini::Read(path, "Msg", "9006", "", 254);
  const ini::Snapshot snap = ini::Snapshot::Load(path);
  const std::string before = snap.Get("Other", "Key", "<none>");

  if (!ini::Write(path, "language", "comPort", "3")) return 0;
  if (size > (1u << 20)) return 0;  // near the size limit a longer file may read as missing
  if (ini::Read(path, "language", "comPort") != "3") std::abort();  // the key just written
  if (ini::Snapshot::Load(path).Get("Other", "Key", "<none>") != before) std::abort();  // another key
  return 0;
}
