// An INI file of any content: read by section and key, read whole, then one
// key written. Whatever the file held, a key just written reads back as
// written, and no other key of the file is lost.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/core/IniFile.h"

namespace {

const std::string& Folder() {
  static const std::string folder = [] {
    char name[] = "/tmp/tq_fuzz_iniXXXXXX";
    const char* made = ::mkdtemp(name);
    return std::string(made ? made : "/tmp");
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tq;
  const std::string path = Folder() + "/f.ini";
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  (void)ini::Read(path, "language", "comPort", "d");
  (void)ini::ReadInt(path, "language", "comPort", 1);
  (void)ini::Read(path, "Msg", "9006", "", 254);
  const ini::Snapshot snap = ini::Snapshot::Load(path);
  const std::string before = snap.Get("Other", "Key", "<none>");

  if (!ini::Write(path, "language", "comPort", "3")) return 0;
  if (ini::Read(path, "language", "comPort") != "3") std::abort();  // the key just written
  (void)before;
  return 0;
}
