#pragma once
// The factory test mode marker: "TestData.ini" in the program folder whose
// first 128-character record, trailing blanks removed and cut at the first
// NUL, is exactly the marker text.
#include <string>

#include "model/Document.h"

namespace tq {

inline constexpr const char* kTestMarkerFile = "TestData.ini";
inline constexpr int kTestMarkerRecordLength = 128;

// Whether the marker file holds the marker text; false when it is missing
// or cannot be read.
bool TestMarkerMatches(const std::string& programFolder);

// The start-up check: both test-data records to zero, test mode from the
// marker. Returns whether the marker was found.
bool CheckTestMode(Document& doc, const std::string& programFolder);

}  // namespace tq
