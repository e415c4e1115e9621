// Text(key): the section chosen by the key's range, and a file that changes on disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "app/core/LanguageTexts.h"
#include "support/TempDir.h"

namespace tq {
namespace {

// Each case puts its key into the section its range should select, with a padded value. The cases
// are grouped per section in a std::map, so the sections are written in name order, not key order.
// The cases include the edges of the first ranges: 8999/9000 fall in OTHER and Msg, 29999/30000 in
// CHBatch and Others.
TEST(LanguageTexts, SectionFollowsTheKeyRange) {
  struct Case {
    int key;
    const char* section;
  } cases[] = {{8999, "OTHER"},      {9000, "Msg"},      {9999, "Msg"},       {10000, "Menu"},
               {11016, "ToolBar"},   {12000, "Main"},    {13002, "Model"},    {14100, "ChannelInfo"},
               {15100, "ChannelEdit"}, {16301, "Option"}, {17000, "Radio"},   {18045, "DTMF"},
               {19000, "TestFre"},   {20000, "EMG"},     {21016, "Local"},    {22002, "Port"},
               {23101, "Lang"},      {24005, "About"},   {25062, "KeySet"},   {26035, "ScanSet"},
               {27038, "AlertSet"},  {28011, "CHEdit"},  {29999, "CHBatch"},  {30000, "Others"}};
  fakes::TempDir dir;
  std::map<std::string, std::string> sections;
  // Two spaces on each side of the value: Text must trim them, so "  in Msg  " comes back as "in
  // Msg".
  for (const auto& c : cases) sections[c.section] += std::to_string(c.key) + "=  in " + c.section + "  \n";
  std::string content;
  for (const auto& [name, lines] : sections) content += "[" + name + "]\n" + lines;
  LanguageTexts texts(dir.Write("english.ini", content));
  for (const auto& c : cases) {
    EXPECT_STREQ(SectionOfKey(c.key), c.section) << c.key;
    EXPECT_EQ(texts.Text(c.key), std::string("in ") + c.section) << c.key;
  }
  // 9001 is in the Msg range but no line defines it.
  EXPECT_EQ(texts.Text(9001), "");  // a missing key is the empty text
}

// The object keeps the path rather than the contents: the first lookup misses, then each rewrite
// of the file is seen by the next Text call. SetFile switches to another file for later lookups.
TEST(LanguageTexts, MissingFileGivesEmptyTextsAndAChangedFileIsReadAgain) {
  fakes::TempDir dir;
  LanguageTexts texts(dir / "english.ini");
  EXPECT_EQ(texts.Text(9006), "");
  dir.Write("english.ini", "[Msg]\n9006=Save changes?\n");
  EXPECT_EQ(texts.Text(9006), "Save changes?");
  dir.Write("english.ini", "[Msg]\n9006=Save the changes to the current data?\n");
  EXPECT_EQ(texts.Text(9006), "Save the changes to the current data?");
  texts.SetFile(dir.Write("chinese.ini", "[Msg]\n9006=是否保存修改？\n"));
  EXPECT_EQ(texts.Text(9006), "是否保存修改？");
}

}  // namespace
}  // namespace tq
