// A data file of any content: opened by the program's rules, then shown as
// `tq318 show` shows it, checked for a write, packed into radio memory and
// unpacked again, as a read would take it back.
#include <cstdint>
#include <string>

#include "FuzzFiles.h"
#include "cli/ShowText.h"
#include "link/ModCommFun.h"
#include "model/DataFile.h"
#include "model/FieldCatalogue.h"
#include "model/VersionTable.h"
#include "support/FakeUi.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tq;
  const std::string path = fuzz::WriteInput("f.dat", data, size);
  // The side file beside it: the first five bytes, when there are five.
  fuzz::WriteInput("f.NVD", data, size < 5 ? size : 5);

  fakes::FakeUi fake;
  const VersionTable versions{{{"V200", "V100"}, {"V200", "V101"}, {"V200", "V200"}}};
  Document doc;
  if (OpenDataFile(doc, path, fake.ui, versions, nullptr) != FileStatus::Ok) return 0;

  (void)cli::ShowDocument(doc, fake.ui, false);
  (void)cli::ShowDocument(doc, fake.ui, true);
  (void)Changed(doc);
  (void)fields::FirstRangeProblem(doc.working, doc.workingSide);

  RememberedOptionBits remembered{};
  ModCommFun packer(doc, remembered);
  packer.ClearMain();
  if (!packer.PackImage()) return 0;
  Document back = doc;
  ModCommFun unpacker(back, remembered);
  unpacker.Main() = packer.Main();
  unpacker.UnpackImage();
  (void)cli::ShowDocument(back, fake.ui, false);
  return 0;
}
