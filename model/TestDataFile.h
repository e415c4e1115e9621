#pragma once
// The factory test-data record on disk: a ".ted" file holds the sixteen bytes
// of one TestDataRecord at its start. Reading takes the first sixteen bytes;
// writing puts them at the start and keeps whatever a longer file holds
// beyond them. Both remember the file as the current test data file.
//
// Files are written through the data files' atomic replacement (ReplaceFile),
// so a failed write leaves the old ".ted" as it was. A missing, short or
// unreadable file, a folder or anything that is not a regular file changes
// nothing; no message is shown either way.
#include <string>

#include "Document.h"
#include "RadioImage.h"

namespace tq {

// Reads the record into target; false (target and current file unchanged)
// when the file cannot give sixteen bytes.
bool LoadTestData(Document& doc, const std::string& path, TestDataRecord& target);
// Writes the record; false (current file unchanged) when it cannot be written.
bool SaveTestData(Document& doc, const std::string& path, const TestDataRecord& source);

}  // namespace tq
