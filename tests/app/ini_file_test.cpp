// Private-profile files: how the shipped configuration and language files are read and written.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/core/FileAccess.h"
#include "platform/core/IniFile.h"
#include "support/TempDir.h"

namespace tq {
namespace {

using fakes::ReadAll;
using fakes::TempDir;

TEST(IniFile, FindsSectionsAndKeysRegardlessOfCaseAndTrimsValues) {
  TempDir dir;
  const auto f = dir.Write("a.ini", "; comment\r\n[Language]\r\n  ComPort =  4  \r\nx=1\r\n[msg]\r\n9006=  Save changes?  \r\n");
  EXPECT_EQ(ini::Read(f, "language", "comport"), "4");
  EXPECT_EQ(ini::Read(f, "MSG", "9006"), "Save changes?");
  EXPECT_EQ(ini::ReadInt(f, "LANGUAGE", "COMPORT", 1), 4);
}

TEST(IniFile, MissingFileSectionOrKeyGivesTheDefault) {
  TempDir dir;
  const auto f = dir.Write("a.ini", "[language]\ncomPort=3\nLock=yes\n");
  EXPECT_EQ(ini::Read(dir / "missing.ini", "language", "comPort", "d"), "d");
  EXPECT_EQ(ini::Read(f, "other", "comPort", "d"), "d");
  EXPECT_EQ(ini::Read(f, "language", "Factory", "d"), "d");
  EXPECT_EQ(ini::ReadInt(f, "language", "Lock", 0), 0);  // not a number
  EXPECT_EQ(ini::ReadInt(f, "language", "Factory", 7), 7);
}

TEST(IniFile, ValueIsCutToTheReadLength) {
  TempDir dir;
  const auto f = dir.Write("a.ini", "[s]\nk=" + std::string(600, 'x') + "\n");
  EXPECT_EQ(ini::Read(f, "s", "k", {}, 254).size(), 254u);
}

TEST(IniFile, WritingKeepsEveryOtherLineAndCreatesWhatIsMissing) {
  TempDir dir;
  const auto f = dir.Write("a.ini", "; keep me\n[language]\nIsFirstRun=1\ncomPort=1\n\n[Other]\nA=B\n");
  ASSERT_TRUE(ini::Write(f, "LANGUAGE", "isfirstrun", "0"));
  ASSERT_TRUE(ini::Write(f, "language", "CurrentLanguage", "2"));
  ASSERT_TRUE(ini::Write(f, "New", "K", "V"));
  EXPECT_EQ(ReadAll(f),
            "; keep me\n[language]\nisfirstrun=0\ncomPort=1\nCurrentLanguage=2\n\n[Other]\nA=B\n[New]\nK=V\n");

  const auto g = dir / "created.ini";
  ASSERT_TRUE(ini::Write(g, "language", "comPort", "2"));
  EXPECT_EQ(ini::Read(g, "language", "comPort"), "2");
}

TEST(IniFile, HostileFilesGiveDefaultsWithoutCrashing) {
  TempDir dir;
  std::string junk;
  for (int i = 0; i < 100000; ++i) junk += static_cast<char>((i * 131 + 7) % 256);
  const std::string cases[] = {
      junk,
      std::string(2'000'000, 'a'),                   // one huge line
      "no sections at all\nk=v\n",                   // keys outside any section
      "[unterminated\nk=v\n",
      "[s]\n=value without key\n",
      std::string("[s]\nk=a\0b\n", 10),
  };
  for (const auto& content : cases) {
    const auto f = dir.Write("h.ini", content);
    EXPECT_EQ(ini::Read(f, "language", "comPort", "d"), "d");
    EXPECT_EQ(ini::ReadInt(f, "language", "comPort", 1), 1);
    // None of them is an INI file: nothing is added to the junk.
    EXPECT_EQ(ini::Inspect(f), ini::FileShape::NotIni);
    EXPECT_FALSE(ini::Write(f, "language", "comPort", "3"));
    EXPECT_EQ(ReadAll(f), content);
  }
}

TEST(IniFile, InspectTellsAnIniFileFromWhatIsInItsPlace) {
  TempDir dir;
  struct Case {
    std::string content;
    ini::FileShape shape;
  };
  const Case cases[] = {
      {"", ini::FileShape::Ini},
      {"\xEF\xBB\xBF; shipped\r\n[language]\r\nIsFirstRun=1\r\n\r\n# note\r\n  comPort = 3  \r\n", ini::FileShape::Ini},
      {"k=v\n[s]\n", ini::FileShape::Ini},  // a key before any section is still INI
      {"[language]\ncomPort=1\nPK\x03\x04 garbage\n", ini::FileShape::NotIni},
      {std::string("[language]\ncomPort=1\n\0\0", 22), ini::FileShape::NotIni},
      {"[language]\n" + std::string(5 * 1024 * 1024, ';') + "\n", ini::FileShape::TooLarge},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content.substr(0, 40));
    EXPECT_EQ(ini::Inspect(dir.Write("c.ini", c.content)), c.shape);
  }
  EXPECT_EQ(ini::Inspect(dir / "missing.ini"), ini::FileShape::Missing);
  std::filesystem::create_directory(dir / "folder.ini");
  EXPECT_EQ(ini::Inspect(dir / "folder.ini"), ini::FileShape::NotAFile);
  std::filesystem::create_symlink(dir / "nowhere", dir / "dangling.ini");
  EXPECT_EQ(ini::Inspect(dir / "dangling.ini"), ini::FileShape::NotAFile);
  if (::geteuid() != 0) {  // root reads every file
    const auto locked = dir.Write("locked.ini", "[language]\n");
    ::chmod(locked.c_str(), 0200);
    EXPECT_EQ(ini::Inspect(locked), ini::FileShape::Unreadable);
  }
}

// A damaged settings file is set aside whole, so that a fresh one starts in
// its place; what cannot be set aside or read is left where it is.
TEST(IniFile, SettingsFileCheckSetsADamagedFileAside) {
  TempDir dir;
  using Result = ini::SettingsFileCheck::Result;
  const std::string junk = "[language]\ncomPort=4\n\x89PNG\r\n\x1a\n";
  const auto f = dir.Write("mysetup.ini", junk);
  dir.Write("mysetup.ini.damaged", "older");
  const ini::SettingsFileCheck damaged = ini::CheckSettingsFile(f);
  EXPECT_EQ(damaged.result, Result::SetAside);
  EXPECT_EQ(damaged.shape, ini::FileShape::NotIni);
  EXPECT_EQ(damaged.setAsidePath, f + ".damaged");
  EXPECT_EQ(ReadAll(damaged.setAsidePath), junk);
  EXPECT_FALSE(std::filesystem::exists(f));
  ASSERT_TRUE(ini::Write(f, "language", "comPort", "2"));
  EXPECT_EQ(ReadAll(f), "[language]\ncomPort=2\n");

  EXPECT_EQ(ini::CheckSettingsFile(f).result, Result::Ok);                 // now an INI file
  EXPECT_EQ(ini::CheckSettingsFile(dir / "none.ini").result, Result::Ok);  // created when written

  const auto big = dir.Write("big.ini", std::string(5 * 1024 * 1024, 'x'));
  EXPECT_EQ(ini::CheckSettingsFile(big).result, Result::SetAside);
  EXPECT_FALSE(std::filesystem::exists(big));

  std::filesystem::create_directory(dir / "folder.ini");
  const ini::SettingsFileCheck folder = ini::CheckSettingsFile(dir / "folder.ini");
  EXPECT_EQ(folder.result, Result::NotSaved);
  EXPECT_EQ(folder.shape, ini::FileShape::NotAFile);
  EXPECT_TRUE(std::filesystem::is_directory(dir / "folder.ini"));
  EXPECT_FALSE(ini::Write(dir / "folder.ini", "language", "comPort", "2"));
}

// A file that could not be read is never rewritten from nothing: the write
// reports failure and the file stays as it was.
TEST(IniFile, AFileThatCouldNotBeReadIsNotRewritten) {
  TempDir dir;
  const std::string big = "[language]\ncomPort=2\n" + std::string(5 * 1024 * 1024, ';') + "\n";
  const auto f = dir.Write("mysetup.ini", big);
  EXPECT_EQ(ini::Read(f, "language", "comPort", "d"), "d");  // over the size limit: reads as missing
  EXPECT_FALSE(ini::Write(f, "language", "comPort", "3"));
  EXPECT_EQ(ReadAll(f), big);

  // A FIFO neither blocks the read nor is written to.
  const auto pipe = dir / "pipe.ini";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_EQ(ini::Read(pipe, "language", "comPort", "d"), "d");
  EXPECT_EQ(ini::Snapshot::Load(pipe).Get("language", "comPort", "d"), "d");
  EXPECT_FALSE(ini::Write(pipe, "language", "comPort", "3"));
  EXPECT_TRUE(std::filesystem::is_fifo(pipe));
}

// Writing goes through a complete temporary file and a rename: a write that
// fails before the rename leaves the old file whole and no temporary behind.
TEST(IniFile, WriteReplacesTheFileAtomically) {
  TempDir dir;
  const auto f = dir.Write("mysetup.ini", "[language]\ncomPort=1\n");
  std::string temp;
  SetReplaceFileHookForTesting([&](const std::string& t) {
    temp = t;
    EXPECT_EQ(ReadAll(t), "[language]\ncomPort=7\n");
    return false;
  });
  EXPECT_FALSE(ini::Write(f, "language", "comPort", "7"));
  SetReplaceFileHookForTesting(nullptr);
  EXPECT_FALSE(temp.empty());
  EXPECT_FALSE(std::filesystem::exists(temp));
  EXPECT_EQ(ReadAll(f), "[language]\ncomPort=1\n");
  EXPECT_TRUE(ini::Write(f, "language", "comPort", "7"));
  EXPECT_EQ(ReadAll(f), "[language]\ncomPort=7\n");
}

}  // namespace
}  // namespace tq
