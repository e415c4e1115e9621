// The rules of the main window's dialogs without windows: port settings,
// language, model information, radio information, password, start screen,
// window placement and the access code.
#include <gtest/gtest.h>

#include <map>

#include "GuiModelFixture.h"
#include "app/core/AccessCode.h"
#include "app/core/LanguageDialogModel.h"
#include "app/core/ModelInfoModel.h"
#include "app/core/PasswordDialogModel.h"
#include "app/core/PortDialogModel.h"
#include "app/core/RadioInfoPageModel.h"
#include "app/core/Sha256.h"
#include "app/core/StartScreenModel.h"
#include "app/core/WindowPlacement.h"
#include "model/NewDocument.h"
#include "platform/core/IniFile.h"
#include "support/FakePortList.h"
#include "support/FakeUi.h"
#include "support/TempDir.h"

namespace tq {
namespace {

using fakes::FakePorts;
using fakes::FakeTexts;
using fakes::GuiModelInstallation;

// --- SHA-256 and the access code ---

TEST(Sha256, KnownDigests) {
  // The first two inputs are single-block messages; the third is 56 bytes, and 56 plus one padding
  // byte plus 8 length bytes is 65, so the padding has to spill into a second 64-byte block.
  EXPECT_EQ(ToHex(Sha256Of("")), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(ToHex(Sha256Of("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(ToHex(Sha256Of("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  // Fed in pieces across block borders: the same as at once.
  Sha256 h;
  const std::string million(1000000, 'a');
  // 997 does not divide 64, so the pieces straddle block borders at shifting offsets. 1003 full
  // pieces cover 999,991 bytes, and substr clips the last piece to the remaining 9.
  for (std::size_t i = 0; i < million.size(); i += 997) h.Update(million.substr(i, 997));
  EXPECT_EQ(ToHex(h.Final()), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(AccessCode, BuiltInRecordAcceptsOnlyTheFactoryCode) {
  // An empty stored record means the built-in one, which accepts the factory code.
  EXPECT_TRUE(AccessCodeMatches("", "943"));
  // The wrong entries are an empty entry, a prefix, an extension, a trailing blank, reordered
  // digits and an unrelated string. Only the exact code passes; there is no trimming or partial
  // match.
  for (const char* wrong : {"", "94", "9430", "943 ", "349", "MTQz"}) EXPECT_FALSE(AccessCodeMatches("", wrong)) << wrong;
}

TEST(AccessCode, StoredRecordsAreSaltedAndMalformedOnesAcceptNothing) {
  const std::string a = MakeAccessCodeRecord("salt1", "2468");
  const std::string b = MakeAccessCodeRecord("salt2", "2468");
  // The same code under two salts gives two different records, so equal codes cannot be spotted by
  // comparing records.
  EXPECT_NE(a, b);
  // The record does not hold the code in plain text.
  EXPECT_EQ(a.find("2468"), std::string::npos);
  EXPECT_TRUE(AccessCodeMatches(a, "2468"));
  // Once a record is stored, the factory code no longer opens it.
  EXPECT_FALSE(AccessCodeMatches(a, "943"));
  std::string upper = a;
  // Letters a to f after position 6 are upper-cased, which leaves the "salt1$" prefix untouched.
  // Matching must therefore read the hex part without regard to case.
  for (auto& c : upper)
    if (c >= 'a' && c <= 'f' && &c > &upper[6]) c = static_cast<char>(c - 'a' + 'A');
  EXPECT_TRUE(AccessCodeMatches(upper, "2468"));
  // The bad records are the bare factory code, an empty salt, a digest one character short, and 64
  // non-hex characters after a valid prefix. None of them falls back to the built-in record, so
  // not even "943" is accepted.
  for (const std::string& bad : {std::string("943"), std::string("$") + a.substr(6), a.substr(0, a.size() - 1),
                                std::string("salt1$") + std::string(64, 'z')})
    EXPECT_FALSE(AccessCodeMatches(bad, "943")) << bad;
}

// A wrong code says so and the box comes again, until the right code or Cancel.
TEST(AccessCode, AWrongCodeSaysSoAndAsksAgain) {
  fakes::TempDir dir;
  // The record is stored under [language]/AccessCode in the settings file that
  // AskAccessCodeUntilRight reads.
  const std::string setup =
      dir.Write("mysetup.ini", "[language]\nAccessCode=" + MakeAccessCodeRecord("s4lt", "2468") + "\n");
  struct Case {
    // There is one entry per time the box is shown, in order.
    std::vector<std::optional<std::string>> typed;  // nullopt: Cancel
    std::string result;
    std::size_t messages;
  };
  // These cases cover the right code at once, two wrong entries (the factory code and an empty
  // one) before the right one, a wrong entry then Cancel, and Cancel at once.
  const Case cases[] = {
      {{"2468"}, "2468", 0},
      {{"943", "", "2468"}, "2468", 2},  // the built-in code does not open a set one
      {{"1111", std::nullopt}, "", 1},
      {{std::nullopt}, "", 0},
  };
  for (const Case& c : cases) {
    fakes::FakeUi fui;
    std::size_t asked = 0;
    // at() throws if the loop asks more often than the case lists. Together with the check on
    // asked, this proves the loop stops exactly at the right code or at Cancel.
    const std::string result = AskAccessCodeUntilRight([&] { return c.typed.at(asked++); }, setup, fui.ui);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(asked, c.typed.size());
    // There is one wrong-code message per wrong entry; Cancel adds none.
    EXPECT_EQ(fui.messages.Keys(), std::vector<int>(c.messages, kKeyWrongAccessCode));
    for (const Message& m : fui.messages.shown) EXPECT_EQ(m.icon, Icon::Exclamation);
  }
}

// --- Port dialog ---

TEST(PortDialog, OnlyListedPortsAreEnabled) {
  GuiModelInstallation inst;
  FakePorts ports;
  // Port number 20 lies beyond the 16 buttons, and the device path has number 0, so neither can
  // enable a button.
  ports.ports = {{"COM1", "COM1", 1}, {"COM4", "COM4", 4}, {"COM20", "COM20", 20}, {"ttyUSB0", "/dev/ttyUSB0", 0}};
  PortDialogModel d(*inst.app, ports);
  d.Open();
  // Only ports 1 and 4 both appear in the list and fall in the range 1 to 16.
  for (int p = 1; p <= 16; ++p) EXPECT_EQ(d.ButtonEnabled(p), p == 1 || p == 4) << p;
  // The device list keeps every listed port, including those that have no button.
  EXPECT_EQ(d.Devices().size(), 4u);
  // The selection comes from the settings, whose default port is 1.
  EXPECT_EQ(d.SelectedPort(), 1);
  // A caption is derived from the button number alone, whether or not that port exists.
  EXPECT_EQ(d.ButtonCaption(7), "COM7");

  // The flag is read on Open, so the dialog is opened again after setting it. With it set, every
  // button is enabled whatever the system lists.
  inst.app->settings.modernSystem = true;
  d.Open();
  for (int p = 1; p <= 16; ++p) EXPECT_TRUE(d.ButtonEnabled(p)) << p;
}

TEST(PortDialog, RefreshFollowsTheSystemAndKeepsTheSelection) {
  GuiModelInstallation inst;
  FakePorts ports;
  ports.ports = {{"COM2", "COM2", 2}};
  PortDialogModel d(*inst.app, ports);
  d.Open();
  d.SelectPort(2);
  ports.ports = {{"COM5", "COM5", 5}};  // the adapter moved
  // Refresh queries the port list again without rereading the settings.
  d.Refresh();
  EXPECT_TRUE(d.ButtonEnabled(5));
  EXPECT_FALSE(d.ButtonEnabled(2));
  // The selection is not moved to a listed port, so a user's choice survives an adapter that is
  // briefly missing.
  EXPECT_EQ(d.SelectedPort(), 2);  // selected but disabled
}

TEST(PortDialog, OkWritesPortHandshakingAndStopBits) {
  GuiModelInstallation inst;
  FakePorts ports;
  PortDialogModel d(*inst.app, ports);
  d.Open();
  // With no stored values, both lists start at their first item.
  EXPECT_EQ(d.HandshakingIndex(), 0);
  EXPECT_EQ(d.StopBitIndex(), 0);
  d.SelectPort(4);
  d.SelectHandshaking(2);  // "RTS"
  // The stop-bit index is stored as the number of stop bits: index 1 becomes value 2. The
  // handshaking index is stored unchanged.
  d.SelectStopBit(1);      // "2"
  d.Ok();
  EXPECT_EQ(inst.app->settings.port.comPort, 4);
  EXPECT_EQ(inst.app->settings.port.handshaking, 2);
  EXPECT_EQ(inst.app->settings.port.stopBit, 2);
  // Ok writes the settings file at once, under the [language] section.
  EXPECT_EQ(ini::Read(inst.MySetup(), "language", "comPort"), "4");
  EXPECT_EQ(ini::Read(inst.MySetup(), "language", "Handshaking"), "2");
  EXPECT_EQ(ini::Read(inst.MySetup(), "language", "StopBit"), "2");

  // A dialog closed without OK changes nothing.
  PortDialogModel again(*inst.app, ports);
  again.Open();
  // A fresh dialog maps the stored values back to indices: stop bit 2 becomes index 1.
  EXPECT_EQ(again.SelectedPort(), 4);
  EXPECT_EQ(again.HandshakingIndex(), 2);
  EXPECT_EQ(again.StopBitIndex(), 1);
  again.SelectPort(9);
  // Choosing a port without Ok leaves the settings alone.
  EXPECT_EQ(inst.app->settings.port.comPort, 4);
}

// The flow-control modes are words in the user's language, not identifiers;
// their position is still the stored mode.
TEST(PortDialog, FlowControlModesAreWordsInTheUsersLanguage) {
  const std::vector<std::string> english{"None", "XON/XOFF (software)", "RTS/CTS (hardware)",
                                         "RTS/CTS and XON/XOFF"};
  for (const int language : {1, 2}) {
    // Mode 3 is stored so that the index read back is not the default 0.
    GuiModelInstallation inst("[language]\nIsFirstRun=0\nHandshaking=3\nCurrentLanguage=" +
                              std::to_string(language) + "\n");
    FakePorts ports;
    PortDialogModel d(*inst.app, ports);
    d.Open();
    const std::vector<std::string> items = d.HandshakingItems();
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(d.HandshakingIndex(), 3);
    if (language == 1) {
      EXPECT_EQ(items, english);
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
      // Item i is text 22010 + i, so the fourth mode is text 22013.
      EXPECT_EQ(items[i], inst.app->texts.Text(22010 + static_cast<int>(i)));
      if (language == 2) {
        // In language 2 no item falls back to the English words.
        EXPECT_NE(items[i], english[i]);
      }
    }
  }
}

TEST(PortDialog, ADevicePathReplacesTheNumberedPortUntilANumberIsChosen) {
  GuiModelInstallation inst;
  FakePorts ports;
  PortDialogModel d(*inst.app, ports);
  d.Open();
  // The path is trimmed of surrounding blanks, and choosing a path clears the numbered selection
  // to 0.
  d.SelectDevice("  /dev/pts/7 ");
  EXPECT_EQ(d.SelectedPort(), 0);
  d.Ok();
  EXPECT_EQ(inst.app->settings.port.devicePath, "/dev/pts/7");
  EXPECT_EQ(ini::Read(inst.MySetup(), "language", "comDevice"), "/dev/pts/7");
  // The numbered port keeps its old value (1) in the file beside the device path.
  EXPECT_EQ(ini::Read(inst.MySetup(), "language", "comPort"), "1");

  PortDialogModel d2(*inst.app, ports);
  d2.Open();
  // The stored path puts a reopened dialog back in device mode.
  EXPECT_TRUE(d2.UsesDevice());
  EXPECT_EQ(d2.SelectedPort(), 0);
  // Choosing a number leaves device mode. Ok then writes an empty path, so the number is used from
  // then on.
  d2.SelectPort(3);
  EXPECT_FALSE(d2.UsesDevice());
  d2.Ok();
  EXPECT_EQ(inst.app->settings.port.devicePath, "");
  EXPECT_EQ(inst.app->settings.port.comPort, 3);
  EXPECT_EQ(ini::Read(inst.MySetup(), "language", "comDevice"), "");
}

// --- Language dialog ---

TEST(LanguageDialog, SameLanguageStillWritesTheSettingButChangesNothing) {
  GuiModelInstallation inst("[language]\nIsFirstRun=0\nCurrentLanguage=1\n");
  // A different value is written first, so the following read can show that Ok rewrote the
  // setting.
  ini::Write(inst.MySetup(), "language", "CurrentLanguage", "9");  // to see the write
  LanguageDialogModel d(*inst.app);
  d.Open();
  EXPECT_EQ(d.Selected(), 0);
  EXPECT_EQ(d.Item(0), "English");
  // Ok returns false when the language is unchanged, and no texts are reloaded.
  EXPECT_FALSE(d.Ok());
  EXPECT_EQ(ini::Read(inst.MySetup(), "language", "CurrentLanguage"), "1");
  EXPECT_EQ(inst.app->settings.languageFile, "english.ini");
}

TEST(LanguageDialog, ChoosingChineseSwitchesTheTexts) {
  GuiModelInstallation inst;
  LanguageDialogModel d(*inst.app);
  d.Open();
  // List index 1 is language number 2: the number is the index plus one.
  d.Select(1);
  EXPECT_TRUE(d.Ok());
  EXPECT_EQ(d.PreviousLanguage(), 1);
  EXPECT_EQ(inst.app->settings.languageNumber, 2);
  EXPECT_EQ(inst.app->settings.languageFile, "chinese.ini");
  EXPECT_EQ(ini::Read(inst.MySetup(), "language", "CurrentLanguage"), "2");
  // Text 23000 now comes from the Chinese file and is not empty.
  EXPECT_NE(inst.app->texts.Text(23000), "Language");
  EXPECT_FALSE(inst.app->texts.Text(23000).empty());
}

// Each language is listed by its own name, whichever language is shown.
TEST(LanguageDialog, EachLanguageIsNamedInItself) {
  for (const int language : {1, 2}) {
    GuiModelInstallation inst("[language]\nIsFirstRun=0\nCurrentLanguage=" + std::to_string(language) + "\n");
    LanguageDialogModel d(*inst.app);
    d.Open();
    // The item texts do not depend on the loaded language file.
    EXPECT_EQ(d.Item(0), "English") << language;
    EXPECT_EQ(d.Item(1), "中文") << language;
  }
}

// --- Model information ---

struct ModelInfoFixture {
  GuiModelInstallation inst;
  int newDocuments = 0;
  // The callback counts how often the dialog asks for a new document. The members are initialised
  // in declaration order, so inst and newDocuments exist before the dialog captures them.
  ModelInfoModel dialog{*inst.app, [this] { ++newDocuments; }};
};

TEST(ModelInfo, OpensOnTheCurrentModelAndBand) {
  ModelInfoFixture f;
  f.dialog.Open();
  // Per the asserts that follow, index 0 shows the internal model "MV734G" and index 1 "MV734".
  EXPECT_EQ(f.dialog.Models(), (std::vector<std::string>{"TQ-318", "TQ-318G"}));
  EXPECT_EQ(f.dialog.SelectedModel(), 0);
  // The same 18 band texts are offered whatever model is chosen.
  ASSERT_EQ(f.dialog.Bands().size(), 18u);
  EXPECT_EQ(f.dialog.Bands().front(), "400 - 480 MHz");
  EXPECT_EQ(f.dialog.Bands().back(), "66 - 88 MHz");
  EXPECT_EQ(f.dialog.SelectedBand(), 0);
  EXPECT_TRUE(f.dialog.ListsEnabled());
  // Ok reports false when neither model nor band changed, and asks nothing.
  EXPECT_FALSE(f.dialog.Ok());  // nothing changed: no message
  EXPECT_TRUE(f.inst.messages.shown.empty());
  EXPECT_EQ(f.newDocuments, 0);

  f.inst.app->document.modelName = "MV734";
  // "350 - 390 MHz" is the sixteenth band text, so its index is 15.
  f.inst.app->document.SetBandText("350 - 390 MHz");
  // A nonzero lock disables both lists.
  f.inst.app->settings.lock = 1;
  f.dialog.Open();
  EXPECT_EQ(f.dialog.SelectedModel(), 1);
  EXPECT_EQ(f.dialog.SelectedBand(), 15);
  EXPECT_FALSE(f.dialog.ListsEnabled());

  f.inst.app->document.SetBandText("440 - 480 MHz");  // a text not in the list
  f.dialog.Open();
  // A band text that is not in the list falls back to the first band.
  EXPECT_EQ(f.dialog.SelectedBand(), 0);
}

TEST(ModelInfo, ChangingTheModelAsksAndBuildsANewDocument) {
  ModelInfoFixture f;
  f.dialog.Open();
  f.dialog.SelectModel(1);
  // The queued answer confirms the warning that Ok shows.
  f.inst.messages.answers = {Answer::Ok};
  EXPECT_TRUE(f.dialog.Ok());
  ASSERT_EQ(f.inst.messages.shown.size(), 1u);
  const Message& m = f.inst.messages.shown[0];
  EXPECT_EQ(m.key, 9016);
  EXPECT_EQ(m.buttons, Buttons::OkCancel);
  EXPECT_EQ(m.icon, Icon::Exclamation);
  EXPECT_EQ(m.title, f.inst.app->texts.Text(9019));
  Document& doc = f.inst.app->document;
  EXPECT_EQ(doc.modelName, "MV734");
  // The raw model field is padded with blanks to 7 characters, and the band code is reset to 0 for
  // the new model.
  EXPECT_EQ(doc.working.Model.ModelName.Raw(), "MV734  ");
  EXPECT_EQ(doc.working.Model.BandCode, 0);
  EXPECT_EQ(f.newDocuments, 1);
}

TEST(ModelInfo, ChangingOnlyTheBandAsksAndParsesTheLimits) {
  ModelInfoFixture f;
  f.dialog.Open();
  // Only the band changes; the model stays at index 0.
  f.dialog.SelectBand(8);  // 136 - 174 MHz
  f.inst.messages.answers = {Answer::Ok};
  EXPECT_TRUE(f.dialog.Ok());
  Document& doc = f.inst.app->document;
  EXPECT_EQ(doc.modelName, "MV734G");
  EXPECT_EQ(doc.bandText, "136 - 174 MHz");
  // The limits are parsed from the text: "136 - 174 MHz" gives 136 and 174.
  EXPECT_EQ(doc.band.lower, 136);
  EXPECT_EQ(doc.band.upper, 174);
  EXPECT_EQ(doc.working.Model.BandCode, 8);
  // The band code goes into both the working image and the information record.
  EXPECT_EQ(doc.info.InfoBandCode, 8);
  EXPECT_EQ(f.newDocuments, 1);
}

TEST(ModelInfo, CancellingTheWarningChangesNothing) {
  ModelInfoFixture f;
  const RadioImage before = f.inst.app->document.working;
  f.dialog.Open();
  f.dialog.SelectModel(1);
  f.dialog.SelectBand(3);
  f.inst.messages.answers = {Answer::Cancel};
  EXPECT_FALSE(f.dialog.Ok());
  EXPECT_EQ(f.inst.app->document.modelName, "MV734G");
  EXPECT_EQ(f.inst.app->document.bandText, "400 - 480 MHz");
  // The whole working image compares equal, so nothing was written before the answer.
  EXPECT_TRUE(f.inst.app->document.working == before);
  EXPECT_EQ(f.newDocuments, 0);
}

// --- Radio information page ---

TEST(RadioInfoPage, ShowsTheRecordTrimmed) {
  FakeTexts texts;
  RadioInfoRecord info;
  // The serial number is cut at the first NUL, which also drops the trailing blanks.
  info.SerialNumber = std::string("SN0123456789") + '\0' + "   ";
  info.MaintainedDescription = std::string(96, 'd');
  info.AreaCode = "0595";
  info.VersionText = "V2.00";
  // The trailing blanks of the model text are trimmed.
  info.ModelText = "MV734  ";
  info.InfoBandCode = 8;
  // Anything after a NUL is dropped.
  info.Seller = std::string("Shop") + '\0' + "garbage";
  info.FromRadio = true;
  RadioInfoPageModel page(info, texts);
  page.ShowByData();
  EXPECT_EQ(page.Box(1), "SN0123456789");
  // A 96-character description is shown whole, since 96 is that box's length.
  EXPECT_EQ(page.Box(4), std::string(96, 'd'));
  EXPECT_EQ(page.Box(0), "0595");
  EXPECT_EQ(page.Box(5), "V2.00");
  EXPECT_EQ(page.Box(11), "Shop");
  EXPECT_EQ(page.ModelText(), "MV734");
  // The page has its own model list, in which MV734 is index 0.
  EXPECT_EQ(page.ModelIndex(), 0);
  EXPECT_EQ(page.BandText(), "136 - 174 MHz");
  EXPECT_EQ(page.BandIndex(), 8);
  EXPECT_EQ(page.BandItems().size(), 18u);

  // Code 15 yields no band text on this page.
  info.InfoBandCode = 15;  // no text
  info.ModelText = "XR100";
  page.ShowByData();
  EXPECT_EQ(page.BandText(), "");
  EXPECT_EQ(page.BandIndex(), -1);
  EXPECT_EQ(page.ModelText(), "XR100");
  // A model that is not in the list is shown as typed, with no selection (-1).
  EXPECT_EQ(page.ModelIndex(), -1);
  EXPECT_EQ(RadioInfoPageModel::BoxLength(0), 4);
  EXPECT_EQ(RadioInfoPageModel::BoxLength(4), 96);
  EXPECT_EQ(RadioInfoPageModel::BoxLabelKey(5), 21010);
}

// Before a radio-information read the record holds a new document's defaults
// (area 0595, today's dates): no radio's information, so every value is
// empty. The lines the report prints are the page's, in both cases.
TEST(RadioInfoPage, ShowsNothingBeforeARadioInformationRead) {
  FakeTexts texts;
  texts.texts[21011] = "Maintenance";
  texts.texts[21012] = "Description";
  Document doc;
  // A fresh document with a fixed date gives the record its defaults.
  ClearDocument(doc, CalendarDate{2026, 5, 17});
  ASSERT_EQ(doc.info.AreaCode, "0595");
  RadioInfoPageModel page(doc.info, texts);
  page.ShowByData();
  // FromRadio is false, so the page hides all the defaults.
  EXPECT_FALSE(page.HasRadioInfo());
  for (int i = 0; i < RadioInfoPageModel::kBoxCount; ++i) EXPECT_EQ(page.Box(i), "") << i;
  EXPECT_EQ(page.ModelText(), "");
  EXPECT_EQ(page.BandIndex(), -1);
  EXPECT_EQ(page.BandItems().size(), 18u);  // the list is there to choose from
  const auto empty = page.Lines();
  // The report still prints all 14 labels, with empty values.
  ASSERT_EQ(empty.size(), 14u);
  for (const auto& line : empty) EXPECT_EQ(line.value, "") << line.label;

  doc.info.SerialNumber = std::string("SN77") + '\0';
  // Setting FromRadio makes the same defaults visible.
  doc.info.FromRadio = true;
  page.ShowByData();
  const auto lines = page.Lines();
  // FakeTexts names an unknown key "T" plus its number. Texts 21011 and 21012 are joined by one
  // blank into a single label, so 15 keys give 14 lines. Boxes 2, 3, 5, 9 and 10 take whatever
  // values the defaults hold.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"T21002", "0595"}, {"T21003", "05-1-E-1"}, {"T21004", "001A"}, {"T21005", "MV734G"},
      {"T21006", "400 - 480 MHz"}, {"T21007", "SN77"}, {"T21008", page.Box(2)}, {"T21009", page.Box(3)},
      {"T21010", page.Box(5)}, {"Maintenance Description", ""}, {"T21013", ""}, {"T21014", page.Box(9)},
      {"T21015", page.Box(10)}, {"T21016", ""}};
  ASSERT_EQ(lines.size(), expected.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].label, expected[i].first) << i;
    EXPECT_EQ(lines[i].value, expected[i].second) << i;
  }
  // Box 2 comes from the cleared document's date, so it is not empty.
  EXPECT_FALSE(page.Box(2).empty());
  // Chinese labels run on without a blank.
  texts.texts[21011] = "\u7ef4\u4fee";
  texts.texts[21012] = "\u8bf4\u660e";
  // When the labels are Chinese, they are joined without the blank.
  EXPECT_EQ(page.DescriptionLabel(), "\u7ef4\u4fee\u8bf4\u660e");
}

// --- Password dialog ---

TEST(PasswordDialog, RadioPasswordModeCountsEveryClosingAsAccepted) {
  FakeTexts texts;
  PasswordState state;
  state.RadioPassword = "ab12";
  AccessCodeState access;
  PasswordDialogModel d(state, access, texts);
  d.Open();
  EXPECT_EQ(d.InitialEntry(), "ab12");
  // In radio-password mode, Open already marks the password accepted.
  EXPECT_TRUE(state.PasswordAccepted);
  // The entry is cut at the first NUL.
  d.Ok(std::string("Zz9") + '\0' + "xx");
  EXPECT_EQ(state.RadioPassword, "Zz9");
  d.Open();
  d.Ok(" q1  ");
  // Only trailing blanks are trimmed; a leading blank stays.
  EXPECT_EQ(state.RadioPassword, " q1");
  d.Open();
  d.Cancel();
  EXPECT_EQ(state.RadioPassword, " q1");
  // Cancel keeps both the password and the accepted flag.
  EXPECT_TRUE(state.PasswordAccepted);
  EXPECT_EQ(d.Title(), "T23100");
  EXPECT_EQ(d.Label(), "T23101");
}

TEST(PasswordDialog, AccessCodeModeLeavesTheRadioPasswordAlone) {
  FakeTexts texts;
  PasswordState state;
  state.RadioPassword = "ab12";
  AccessCodeState access;
  access.AccessCodeMode = true;
  PasswordDialogModel d(state, access, texts);
  d.Open();
  // Access-code mode starts with an empty entry and does not accept the radio password.
  EXPECT_EQ(d.InitialEntry(), "");
  EXPECT_FALSE(state.PasswordAccepted);
  d.Ok("943  ");
  // The entry, trimmed of trailing blanks, goes to AccessCodeEntry; the radio password and its
  // flag are untouched.
  EXPECT_EQ(access.AccessCodeEntry, "943");
  EXPECT_EQ(state.RadioPassword, "ab12");
  EXPECT_FALSE(state.PasswordAccepted);
}

// --- Start screen, about, placement ---

TEST(StartScreen, PictureByLanguageAndOneOpeningOnly) {
  EXPECT_EQ(StartPictureFile(1), "StartE.jpg");
  EXPECT_EQ(StartPictureFile(2), "StartC.jpg");
  // A language number with no picture gives an empty name.
  EXPECT_EQ(StartPictureFile(3), "");
  StartScreenModel s;
  EXPECT_FALSE(s.TimerEnabled());
  s.Load();
  // Load starts the timer.
  EXPECT_TRUE(s.TimerEnabled());
  EXPECT_TRUE(s.Elapsed());   // the click
  EXPECT_FALSE(s.TimerEnabled());
  // Only the first of the click and the timer counts; it stops the timer, so the second does
  // nothing.
  EXPECT_FALSE(s.Elapsed());  // the timer after it
}

TEST(AboutWindow, TextsOfTheCurrentLanguage) {
  GuiModelInstallation inst;
  AboutTexts en = LoadAboutTexts(inst.app->texts);
  EXPECT_EQ(en.caption, "About");
  // The version line combines a text with the version string.
  EXPECT_EQ(en.version, "Version V2.00");
  EXPECT_EQ(en.ok, "OK");
  // SetLanguage reloads the texts, so a second load gives the Chinese ones.
  inst.app->SetLanguage(2);
  AboutTexts zh = LoadAboutTexts(inst.app->texts);
  EXPECT_NE(zh.caption, en.caption);
  EXPECT_FALSE(zh.description.empty());
}

class MapStore : public PlacementStore {
 public:
  std::map<std::string, int> values;
  // The three names are joined with "/" into one key, and a missing key reads as nullopt.
  std::optional<int> Read(const std::string& app, const std::string& section, const std::string& key) const override {
    const auto it = values.find(app + "/" + section + "/" + key);
    if (it == values.end()) return std::nullopt;
    return it->second;
  }
  void Write(const std::string& app, const std::string& section, const std::string& key, int value) override {
    values[app + "/" + section + "/" + key] = value;
  }
};

TEST(WindowPlacementStore, DefaultsMinimisedAndTwips) {
  MapStore store;
  // An empty store gives the defaults, in twips.
  EXPECT_EQ(LoadPlacement(store, "T"), (WindowPlacement{1000, 1000, 12500, 9500}));
  SavePlacement(store, "T", WindowPlacement{1, 2, 3, 4}, true);
  // A minimised window is never saved, so its size cannot replace a usable one.
  EXPECT_TRUE(store.values.empty());
  SavePlacement(store, "T", WindowPlacement{15, 30, 14400, 7200}, false);
  // The stored keys are grouped under the window title and the Settings section.
  EXPECT_EQ(store.values.at("T/Settings/MainWidth"), 14400);
  EXPECT_EQ(LoadPlacement(store, "T"), (WindowPlacement{15, 30, 14400, 7200}));
  // A title with nothing stored gives WindowPlacement{}, which therefore equals the defaults seen
  // above.
  EXPECT_EQ(LoadPlacement(store, "Other"), WindowPlacement{});  // another title, another store
  EXPECT_EQ(TwipsToPixels(1440, 96), 96);
  // There are 1440 twips per inch: 12500 × 96 / 1440 = 833.33, truncated to 833.
  EXPECT_EQ(TwipsToPixels(12500, 96), 833);
  EXPECT_EQ(PixelsToTwips(96, 96), 1440);
  // The way back gives 833 × 1440 / 96 = 12495, so a round trip can lose up to 15 twips.
  EXPECT_EQ(PixelsToTwips(833, 96), 12495);
  EXPECT_FALSE(HasStoredPlacement(store, "Other"));
  EXPECT_TRUE(HasStoredPlacement(store, "T"));
}

// The first placement grows by what the work area lacks, but never beyond
// the screen's available area, and no edge stays off the screen.
TEST(WindowPlacementStore, FirstPlacementGrowsToShowTheChildWithinTheScreen) {
  // A ScreenRect holds left, top, width and height.
  const ScreenRect screen{0, 0, 1280, 1000};
  struct Case {
    ScreenRect window;
    int lackWidth, lackHeight;
    ScreenRect placed;
  } const cases[] = {
      {{67, 67, 833, 633}, 250, 0, {67, 67, 1083, 633}},    // grows to the right
      {{67, 67, 833, 633}, 0, -40, {67, 67, 833, 633}},     // nothing lacks: unchanged
      {{67, 67, 833, 633}, 500, 50, {0, 67, 1280, 683}},    // as wide as the screen
      {{67, 67, 833, 633}, 900, 600, {0, 0, 1280, 1000}},    // shrunk to the screen
      {{900, 700, 400, 300}, 100, 100, {780, 600, 500, 400}},  // moved back onto the screen
  };
  for (const Case& c : cases) {
    // Width grows by the lack: 833 + 250 = 1083, which ends at 1150 and fits. With a lack of 500
    // the width would be 1333, so it is capped at 1280 and left goes to 0. In the last case 400 +
    // 100 = 500 ends at 1400, so left moves to 780, and top moves to 600.
    const ScreenRect r = GrowToShow(c.window, c.lackWidth, c.lackHeight, screen);
    EXPECT_EQ(r, c.placed) << c.window.left << "," << c.window.top << " lack " << c.lackWidth << "x" << c.lackHeight;
  }
  // An available area that does not start at 0 (a panel on the left or top).
  EXPECT_EQ(GrowToShow({0, 0, 800, 600}, 0, 0, {40, 30, 1000, 700}), (ScreenRect{40, 30, 800, 600}));
}

}  // namespace
}  // namespace tq

namespace tq {
namespace {

// The placement in the program's own file: what is written is read back, a
// missing or damaged value takes its default, both titles share the file.
TEST(WindowPlacementStore, TheProgramsOwnFileKeepsThePlacement) {
  fakes::TempDir dir;
  // The store writes an INI file of its own, apart from the settings file.
  IniPlacementStore store(dir / "Placement.ini");
  EXPECT_FALSE(HasStoredPlacement(store, "TQ-318 Programming Software"));
  SavePlacement(store, "TQ-318 Programming Software", WindowPlacement{15, -30, 14400, 7200}, false);
  // A second store on the same file, read under another title, gets the same values. This shows
  // the title does not select the section, and a negative top is kept.
  EXPECT_EQ(LoadPlacement(IniPlacementStore(dir / "Placement.ini"), "TQ-318 写频软件"),
            (WindowPlacement{15, -30, 14400, 7200}));
  EXPECT_EQ(ini::Read(dir / "Placement.ini", "Settings", "MainWidth"), "14400");
  // A value that is not a number reads as missing and takes the default height.
  ini::Write(dir / "Placement.ini", "Settings", "MainHeight", "12ab");
  EXPECT_EQ(LoadPlacement(store, "T").height, WindowPlacement{}.height);
  // A file that cannot be written changes nothing and says nothing.
  IniPlacementStore nowhere("/nonexistent-folder/Placement.ini");
  // The write fails silently, and the load then finds nothing and gives the defaults.
  SavePlacement(nowhere, "T", WindowPlacement{1, 2, 3, 4}, false);
  EXPECT_EQ(LoadPlacement(nowhere, "T"), WindowPlacement{});
}

// A placement saved on a larger screen, brought onto a smaller one whole.
TEST(WindowPlacementStore, AStoredPlacementIsKeptOnASmallerScreen) {
  // The same rules as GrowToShow apply without growing: a rect that is too big is shrunk to the
  // area.
  const ScreenRect small{0, 0, 1024, 740};  // 1024x768 less a panel
  struct Case {
    ScreenRect saved;
    ScreenRect placed;
  } const cases[] = {
      {{100, 80, 1400, 950}, {0, 0, 1024, 740}},  // saved on 1400x950: shrunk to the screen
      {{600, 500, 800, 600}, {224, 140, 800, 600}},  // moved back so that the edges show
      {{-300, -50, 700, 500}, {0, 0, 700, 500}},     // the title bar above the screen
      {{50, 40, 800, 600}, {50, 40, 800, 600}},      // fits: unchanged
  };
  // For 600 + 800 = 1400 > 1024, left becomes 224. For 500 + 600 = 1100 > 740, top becomes 140.
  // Negative edges are moved to 0.
  for (const Case& c : cases) EXPECT_EQ(KeepOnScreen(c.saved, small), c.placed) << c.saved.left;
}

}  // namespace
}  // namespace tq
