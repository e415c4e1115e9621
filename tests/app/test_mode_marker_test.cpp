// The factory test mode marker file, and the setting that names its text.
#include <gtest/gtest.h>

#include "app/core/TestModeMarker.h"
#include "support/TempDir.h"

namespace tq {
namespace {

using fakes::TempDir;

constexpr const char* kBuiltIn = "HX858_8865_Wzztgsl_EvkflOfriVmi";

// The cases fix the match rule. The file must begin with the marker exactly: case counts and no
// leading space is allowed. After it, only spaces or a NUL may follow, and text past the first 128
// bytes is not looked at. A line ending straight after the marker defeats the match.
TEST(TestModeMarker, OnlyTheExactMarkerTextSwitchesTestModeOn) {
  const std::string marker = kBuiltIn;
  struct Case {
    std::string content;
    bool on;
  } cases[] = {
      {marker, true},
      {marker + "      ", true},
      {marker + std::string(128 - marker.size(), ' ') + "beyond the record", true},
      {marker + '\0' + "rest", true},
      {marker + "\r\n", false},
      {marker + "\n", false},
      {"hx858_8865_wzztgsl_evkflofrivmi", false},
      {" " + marker, false},
      {"", false},
  };
  for (const auto& c : cases) {
    TempDir dir;
    dir.Write("TestData.ini", c.content);
    Document doc;
    // Filling the working record with 7s shows that CheckTestMode empties both test records
    // whether or not the marker matches.
    doc.workingTest.fill(7);
    // The streamed content names the case that failed.
    EXPECT_EQ(CheckTestMode(doc, dir.Path().string(), marker), c.on) << c.content;
    EXPECT_EQ(doc.testMode, c.on);
    EXPECT_EQ(doc.workingTest, TestDataRecord{});
    EXPECT_EQ(doc.referenceTest, TestDataRecord{});
  }
  // With no marker file at all, test mode is switched off even though it was on before the call.
  TempDir none;
  Document doc;
  doc.testMode = true;
  EXPECT_FALSE(CheckTestMode(doc, none.Path().string(), marker));
  EXPECT_FALSE(doc.testMode);
  // A folder in the marker's place is no marker.
  TempDir folder;
  // A directory with the marker file's name must not count, so CheckTestMode has to check for a
  // regular file and not just an existing path.
  std::filesystem::create_directory(folder.Path() / "TestData.ini");
  EXPECT_FALSE(CheckTestMode(doc, folder.Path().string(), marker));
}

// TestMarkerText trims the value of TestMarker in the language section. When the file or the value
// is missing or empty, it falls back to kBuiltIn.
TEST(TestModeMarker, TheMarkerTextIsASettingWithTheBuiltInDefault) {
  TempDir dir;
  const std::string setup = dir / "mysetup.ini";
  EXPECT_EQ(TestMarkerText(setup), kBuiltIn);  // no file
  dir.Write("mysetup.ini", "[language]\nTestMarker=\n");
  EXPECT_EQ(TestMarkerText(setup), kBuiltIn);  // empty value
  dir.Write("mysetup.ini", "[language]\nTestMarker=  Bench_7  \n");
  EXPECT_EQ(TestMarkerText(setup), "Bench_7");

  // The factory's own marker switches test mode on; the built-in one no longer does.
  dir.Write("program/TestData.ini", "Bench_7");
  const std::string program = dir / "program";
  EXPECT_TRUE(TestMarkerMatches(program, TestMarkerText(setup)));
  dir.Write("program/TestData.ini", kBuiltIn);
  EXPECT_FALSE(TestMarkerMatches(program, TestMarkerText(setup)));
  // An empty marker text never matches, not even an empty file.
  dir.Write("program/TestData.ini", "");
  // An empty expected text is refused outright, so an empty marker file can never switch test mode
  // on.
  EXPECT_FALSE(TestMarkerMatches(program, ""));
}

// The mode is on only with both the marker file in the program folder and Factory=1 in the setup
// file. A missing Factory key counts as off.
TEST(TestModeMarker, FactoryTestModeNeedsTheMarkerAndTheFactoryMode) {
  const struct {
    bool marker;
    const char* factory;
    bool on;
  } cases[] = {{true, "1", true}, {true, "0", false}, {true, nullptr, false}, {false, "1", false}};
  for (const auto& c : cases) {
    TempDir dir;
    if (c.marker) dir.Write("V200/TestData.ini", kBuiltIn);
    // The program folder is created in every case, so only the marker file differs between cases.
    std::filesystem::create_directories(dir.Path() / "V200");
    if (c.factory != nullptr) dir.Write("language/mysetup.ini", std::string("[language]\nFactory=") + c.factory + "\n");
    EXPECT_EQ(FactoryTestModeOn(dir / "V200", dir / "language/mysetup.ini"), c.on)
        << c.marker << " " << (c.factory ? c.factory : "-");
  }
}

}  // namespace
}  // namespace tq
