// The setup tool's texts come from the programming software's language
// files, in the language the programming software was set to.
#include <gtest/gtest.h>

#include <set>

#include "SetupFakes.h"
#include "platform/core/IniFile.h"

namespace tq::setup::testing {
namespace {

// The loop walks every Txt id from 0 up to Count_, so it relies on Txt being a dense enum with
// Count_ as its last member. Each text must be non-empty in both language files. Keys inside
// kFirstSetupKey..kLastSetupKey (inclusive) must also be unique and sit in kSetupSection; keys
// outside that range are not checked for either.
TEST(SetupTexts, EveryTextIsInBothLanguageFiles) {
  const SetupTexts english(kLanguageFolder, kEnglish);
  const SetupTexts chinese(kLanguageFolder, kChinese);
  // Holds the in-range keys seen so far. insert().second is false on a repeat, which reports a key
  // shared by two ids.
  std::set<int> own;
  for (int i = 0; i < static_cast<int>(Txt::Count_); ++i) {
    const auto id = static_cast<Txt>(i);
    EXPECT_NE(english(id), "") << KeyOf(id);
    EXPECT_NE(chinese(id), "") << KeyOf(id);
    const int key = KeyOf(id);
    if (key >= kFirstSetupKey && key <= kLastSetupKey) {
      EXPECT_TRUE(own.insert(key).second) << "key used twice: " << key;
      EXPECT_STREQ(SectionOfKey(key), kSetupSection);
    }
  }
}

// Each case pins the exact text in both languages. Afterwards, every English text is scanned for
// spellings that must not come back.
TEST(SetupTexts, EnglishSpelledRightAndChineseAsBefore) {
  const SetupTexts en(kLanguageFolder, kEnglish);
  const SetupTexts zh(kLanguageFolder, kChinese);
  const struct {
    Txt id;
    const char* english;
    const char* chinese;
  } cases[] = {
      {Txt::CheckScrambler, "Scrambler", "扰频"},
      {Txt::CheckStun, "Stun", "遥晕"},
      {Txt::ProducedDate, "Production Date", "出厂日期"},
      {Txt::StatusWaitingNext, "Waiting for the next radio...", "请换下一台机器..."},
      {Txt::StatusWriting, "Writing Data...", "正在写设置数据..."},
      {Txt::UnknownOs, "Unknown operating system", "未知操作系统"},
      {Txt::ButtonMulWrite, "&MulWrite", "写入多台(&M)"},
      {Txt::CommunicationError, "Communication Error!", "通信错误！"},
      {Txt::ProtectAnswerError, "Wrong answer to the protection question!", "您没有正确回答密码保护问题！"},
      {Txt::ProgramPassword, "Programming Password", "写频密码"},
      {Txt::ProtectTitle, "Password Protection", "密码保护"},
      {Txt::ButtonExit, "E&xit", "退出(&X)"},
      {Txt::ProtectExampleQuestion, "Question: the last 4 digits of my phone", "问题 我的电话4位尾数"},
      {Txt::Frequency, "Frequency Band", "频段"},
      {Txt::MaintainedDate, "Maintenance Date", "维修日期"},
      {Txt::MaintainedDescription, "Maintenance Description", "维修原因"},
      {Txt::SellDate, "Sale Date", "销售时间"},
      // Named as the programming software names the same fields.
      {Txt::AreaCode, "Area Code", "区域码"},
      {Txt::ManufactureCode, "Manufacture Code", "生产代码"},
      {Txt::MessageOk, "OK", "确定"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(en(c.id), c.english);
    EXPECT_EQ(zh(c.id), c.chinese);
  }
  // These two fields are tied to fixed keys 21002 and 21003, so their texts come from the same
  // language-file entries the programming software reads for them.
  EXPECT_EQ(KeyOf(Txt::AreaCode), 21002);
  EXPECT_EQ(KeyOf(Txt::ManufactureCode), 21003);
  for (int i = 0; i < static_cast<int>(Txt::Count_); ++i) {
    const std::string t = en(static_cast<Txt>(i));
    // find is case-sensitive, so "eXit" rejects only that casing and leaves "E&xit" alone.
    // "Maintained" is not a substring of "Maintenance", so the wanted wording passes.
    for (const char* wrong : {"Scramber", "Faint", "Producted", "Waitting", "Writting", "Unkown", "PassWord",
                              "eXit", "4-bit", "Maintained", "Sell Date"})
      EXPECT_EQ(t.find(wrong), std::string::npos) << t;
  }
}

// CurrentLanguage under [language] decides when it holds a known value: "2" gives Chinese and "1"
// gives English, whatever the locale. An empty, unknown ("7") or non-numeric ("x") value falls
// back on the locale; for example {"7", true} gives Chinese and {"x", false} gives English.
TEST(SetupTexts, LanguageFollowsTheProgrammingSoftware) {
  fakes::TempDir dir;
  const std::string setup = dir / "mysetup.ini";
  const struct {
    const char* stored;  // CurrentLanguage, "" none
    bool chineseLocale;
    int expected;
  } cases[] = {
      {"2", false, kChinese}, {"1", true, kEnglish}, {"", true, kChinese},
      {"", false, kEnglish},  {"7", true, kChinese}, {"x", false, kEnglish},
  };
  for (const auto& c : cases) {
    // Removing the file first keeps one case's stored value from leaking into the next. When
    // stored is empty, the file stays absent.
    std::filesystem::remove(setup);
    if (*c.stored) ini::Write(setup, "language", "CurrentLanguage", c.stored);
    EXPECT_EQ(LanguageFromMainSettings(setup, c.chineseLocale), c.expected) << c.stored << c.chineseLocale;
  }
  // A settings file that does not exist also falls back on the locale.
  EXPECT_EQ(LanguageFromMainSettings(dir / "missing.ini", true), kChinese);

  // The window model: an English system, the programming software in Chinese.
  SetupRig rig;
  // Pointing the rig at this file makes the stored "2" outweigh the English system, so the button
  // text comes out in Chinese.
  rig.mainSetup = setup;
  ini::Write(setup, "language", "CurrentLanguage", "2");
  rig.Start();
  EXPECT_EQ(rig.model->Language(), kChinese);
  EXPECT_EQ(rig.model->T(Txt::ButtonRead), "读出(&R)");
  // The main program's setting sits in the root above the program folder.
  EXPECT_EQ(MainSetupPathFor("/opt/tq/V200"), "/opt/tq/language/mysetup.ini");
}

}  // namespace
}  // namespace tq::setup::testing
