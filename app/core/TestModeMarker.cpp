#include "TestModeMarker.h"

#include <fstream>

#include "VersionManager.h"
#include "model/FixedText.h"

namespace tq {
namespace {

constexpr const char* kMarkerText = "HX858_8865_Wzztgsl_EvkflOfriVmi";

}  // namespace

bool TestMarkerMatches(const std::string& programFolder) {
  std::ifstream in(JoinPath(programFolder, kTestMarkerFile), std::ios::binary);
  if (!in) return false;
  // Bytes after the end of a short file read as NUL; blanks before that
  // NUL count as trailing blanks too.
  std::string record(kTestMarkerRecordLength, '\0');
  in.read(record.data(), kTestMarkerRecordLength);
  if (in.bad()) return false;
  return TrimFixed(TrimFixed(record)) == kMarkerText;
}

bool CheckTestMode(Document& doc, const std::string& programFolder) {
  doc.workingTest = TestDataRecord{};
  doc.referenceTest = doc.workingTest;
  const bool found = TestMarkerMatches(programFolder);
  doc.testMode = found;
  return found;
}

}  // namespace tq
