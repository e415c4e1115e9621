/*
 * Loads or saves the test-data record, and on success only, sets the path as the document's
 * test-data file.
 */
#include "TestDataFile.h"

#include "DataFile.h"

namespace tq {

bool LoadTestData(Document& doc, const std::string& path, TestDataRecord& target) {
  if (!ReadTestDataFile(path, target)) return false;
  doc.testDataFile = path;
  return true;
}

bool SaveTestData(Document& doc, const std::string& path, const TestDataRecord& source) {
  if (!WriteTestDataFile(path, source)) return false;
  doc.testDataFile = path;
  return true;
}

}  // namespace tq
