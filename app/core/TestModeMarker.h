#pragma once
// The factory test mode marker: "TestData.ini" in the program folder whose
// first 128-character record, trailing blanks removed and cut at the first
// NUL, is exactly the marker text.
//
// The marker text is a setting: mysetup.ini, section "language", key
// "TestMarker". Without the key (or with an empty value) the built-in text
// applies, so a factory that wants another marker writes
//   TestMarker=<its text>
// into mysetup.ini and puts the same text into TestData.ini; no rebuild.
#include <string>

#include "model/Document.h"

namespace tq {

inline constexpr const char* kTestMarkerFile = "TestData.ini";
inline constexpr const char* kTestMarkerKey = "TestMarker";
inline constexpr int kTestMarkerRecordLength = 128;

// The marker text of this installation: the setting, or the built-in text.
std::string TestMarkerText(const std::string& mySetupPath);

// Whether the marker file holds the marker text; false when it is missing
// or cannot be read, and always false for an empty marker text.
bool TestMarkerMatches(const std::string& programFolder, const std::string& markerText);

// The start-up check: both test-data records to zero, test mode from the
// marker. Returns whether the marker was found.
bool CheckTestMode(Document& doc, const std::string& programFolder, const std::string& markerText);

// Factory test mode as the main window leaves it after loading: the marker
// matches and the stored factory mode ("Factory" in mysetup.ini) is on. Tools
// without the factory toggle use this to decide whether test data may travel.
bool FactoryTestModeOn(const std::string& programFolder, const std::string& mySetupPath);

}  // namespace tq
