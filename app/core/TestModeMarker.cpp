#include "TestModeMarker.h"

#include <fstream>

#include "VersionManager.h"
#include "model/FixedText.h"
#include "platform/core/IniFile.h"

namespace tq {
namespace {

constexpr const char* kBuiltInMarkerText = "HX858_8865_Wzztgsl_EvkflOfriVmi";
constexpr const char* kSetupSection = "language";

}  // namespace

std::string TestMarkerText(const std::string& mySetupPath) {
  // The INI reader trims the value; a marker longer than the record could
  // never match, so it is cut there like the file's record.
  std::string text = ini::Read(mySetupPath, kSetupSection, kTestMarkerKey, {}, kTestMarkerRecordLength);
  return text.empty() ? std::string(kBuiltInMarkerText) : text;
}

bool TestMarkerMatches(const std::string& programFolder, const std::string& markerText) {
  if (markerText.empty()) return false;
  std::ifstream in(JoinPath(programFolder, kTestMarkerFile), std::ios::binary);
  if (!in) return false;
  // Bytes after the end of a short file read as NUL; blanks before that
  // NUL count as trailing blanks too.
  std::string record(kTestMarkerRecordLength, '\0');
  in.read(record.data(), kTestMarkerRecordLength);
  if (in.bad()) return false;
  return TrimFixed(TrimFixed(record)) == markerText;
}

bool CheckTestMode(Document& doc, const std::string& programFolder, const std::string& markerText) {
  doc.workingTest = TestDataRecord{};
  doc.referenceTest = doc.workingTest;
  const bool found = TestMarkerMatches(programFolder, markerText);
  doc.testMode = found;
  return found;
}

bool FactoryTestModeOn(const std::string& programFolder, const std::string& mySetupPath) {
  return TestMarkerMatches(programFolder, TestMarkerText(mySetupPath)) &&
         ini::ReadInt(mySetupPath, kSetupSection, "Factory", 0) != 0;
}

}  // namespace tq
