// The setup tool's window at start-up: defaults, language, the port list
// and its configuration keys, the input rules.
#include <gtest/gtest.h>

#include "SetupFakes.h"
#include "platform/core/IniFile.h"

namespace tq::setup::testing {
namespace {

// The window started on 5 November 2024, with no port given for the run.
struct PortRig : SetupRig {
  // Fixing the start date at 2024-11-05 makes the date-derived defaults predictable. An empty
  // portOverride means no port is given for the run.
  void Start(const std::string& portOverride = {}) { SetupRig::Start({2024, 11, 5}, portOverride); }
  // Returns the caption of each port item in list order, so tests can compare the whole list at
  // once.
  std::vector<std::string> Captions() const {
    std::vector<std::string> out;
    for (const auto& p : model->PortItems()) out.push_back(p.caption);
    return out;
  }
};

// Runs once for an English system and once for a Chinese one; only the language and texts should
// differ. The serial number is the start date as YYYYMMDD followed by the eight-digit counter
// 00000001, and the production date is the same day with dashes.
TEST(SetupWindowStart, DefaultsAndLanguage) {
  for (const bool chinese : {false, true}) {
    PortRig rig;
    rig.system.chinese = chinese;
    rig.Start();
    const auto& m = *rig.model;
    EXPECT_EQ(m.Language(), chinese ? kChinese : kEnglish);
    EXPECT_EQ(m.T(Txt::ButtonRead), chinese ? "读出(&R)" : "&Read");
    EXPECT_EQ(m.BoxText(Box::SerialNumber), "2024110500000001");
    EXPECT_EQ(m.BoxText(Box::ProducedDate), "2024-11-05");
    EXPECT_EQ(m.BoxText(Box::ManufactureCode), "11-1-E-1");
    EXPECT_EQ(m.BoxText(Box::UserCode), "001A");
    EXPECT_EQ(m.BoxText(Box::Version), "V2.00");
    EXPECT_EQ(m.ModelItems(), (std::vector<std::string>{"TQ-318", "TQ-318G"}));
    EXPECT_EQ(m.ModelIndex(), 0);
    // Eighteen bands, running from 400 - 480 MHz at index 0 to 66 - 88 MHz at index 17, with the
    // first selected.
    EXPECT_EQ(m.BandItems().size(), 18u);
    EXPECT_EQ(m.BandItems().front(), "400 - 480 MHz");
    EXPECT_EQ(m.BandItems().back(), "66 - 88 MHz");
    EXPECT_EQ(m.BandIndex(), 0);
    EXPECT_TRUE(m.Checked(Check::Dtmf) && m.Checked(Check::Scrambler) && m.Checked(Check::Factory));
    EXPECT_FALSE(m.Checked(Check::Stun) || m.Checked(Check::Kill));
    EXPECT_FALSE(m.ProtectEnabled());
    // A known operating system starts without any message box.
    EXPECT_TRUE(rig.window.messages.empty());
  }
}

TEST(SetupWindowStart, UnknownOperatingSystemIsSaid) {
  PortRig rig;
  rig.system.osKnown = false;
  rig.Start();
  // An unknown system raises exactly one message, UnknownOs, and nothing else.
  EXPECT_EQ(rig.window.messages, std::vector<Txt>{Txt::UnknownOs});
}

// A saved comPort that is still listed is chosen and left as is. One that has gone ("7") gives way
// to the first port, and "1" is written back. With nothing saved, the first port is chosen but
// nothing is written.
TEST(SetupWindowPorts, SavedPortIsChosenWhenListedElseTheFirstIsStored) {
  const struct Case {
    const char* what;
    const char* saved;       // comPort in mysetup.ini, "" none
    int expectedPort;        // port chosen
    const char* storedAfter; // comPort afterwards
  } cases[] = {
      {"saved port listed", "4", 4, "4"},
      {"saved port gone", "7", 1, "1"},
      {"nothing saved, port 1 listed", "", 1, ""},
  };
  for (const auto& c : cases) {
    PortRig rig;
    // Each entry gives a name, a device path and a COM number. Numbered entries show as COMn,
    // while number 0 shows the device path instead, as the expected captions confirm.
    rig.ports.ports = {{"ttyS0", "/dev/ttyS0", 1}, {"ttyS3", "/dev/ttyS3", 4}, {"ttyUSB0", "/dev/ttyUSB0", 0}};
    if (*c.saved) ini::Write(rig.Config(), "language", "comPort", c.saved);
    rig.Start();
    EXPECT_EQ(rig.Captions(), (std::vector<std::string>{"COM1", "COM4", "/dev/ttyUSB0"})) << c.what;
    ASSERT_GE(rig.model->PortIndex(), 0) << c.what;
    EXPECT_EQ(rig.model->PortItems()[static_cast<std::size_t>(rig.model->PortIndex())].number, c.expectedPort) << c.what;
    EXPECT_EQ(ini::Read(rig.Config(), "language", "comPort"), c.storedAfter) << c.what;
    // InComPorts matches by COM number against the listed ports: 4 is present and 2 is not.
    EXPECT_TRUE(rig.model->InComPorts(4));
    EXPECT_FALSE(rig.model->InComPorts(2));
  }
}

// Selecting a port writes the setting at once. A port without a COM number is stored by path under
// comDevice, Read opens that path, and the next Start finds it again at index 1. Choosing COM1
// afterwards stores comPort "1" and clears comDevice, so the two keys never both name a port.
TEST(SetupWindowPorts, ChoosingStoresAtOnceAndTheTransferUsesIt) {
  PortRig rig;
  rig.ports.ports = {{"ttyS0", "/dev/ttyS0", 1}, {"ttyUSB0", "/dev/ttyUSB0", 0}};
  rig.Start();
  rig.model->SelectPort(1);
  EXPECT_EQ(ini::Read(rig.Config(), "language", "comDevice"), "/dev/ttyUSB0");
  rig.model->Read();
  ASSERT_EQ(rig.port.openSettings.size(), 1u);
  EXPECT_EQ(rig.port.openSettings[0].devicePath, "/dev/ttyUSB0");
  rig.Start();  // a new run picks the device again
  EXPECT_EQ(rig.model->PortIndex(), 1);
  rig.model->SelectPort(0);
  EXPECT_EQ(ini::Read(rig.Config(), "language", "comPort"), "1");
  EXPECT_EQ(ini::Read(rig.Config(), "language", "comDevice"), "");
}

// ReShowComPortTimer rebuilds the list from the system. The choice follows its COM number, not its
// index: COM3 moves from index 1 to index 2. Once COM3 disappears it is kept as an extra entry
// after the listed ports, so it stays selected and comPort keeps "3".
TEST(SetupWindowPorts, RefreshFollowsTheSystemAndKeepsTheChoice) {
  PortRig rig;
  rig.ports.ports = {{"ttyS0", "/dev/ttyS0", 1}, {"ttyS2", "/dev/ttyS2", 3}};
  rig.Start();
  rig.model->SelectPort(1);  // COM3
  rig.ports.ports = {{"ttyS0", "/dev/ttyS0", 1}, {"ttyS1", "/dev/ttyS1", 2}, {"ttyS2", "/dev/ttyS2", 3}};
  rig.model->ReShowComPortTimer();
  EXPECT_EQ(rig.Captions(), (std::vector<std::string>{"COM1", "COM2", "COM3"}));
  EXPECT_EQ(rig.model->PortIndex(), 2);
  rig.ports.ports = {{"ttyS0", "/dev/ttyS0", 1}};  // COM3 unplugged: it stays chosen
  rig.model->ReShowComPortTimer();
  EXPECT_EQ(rig.Captions(), (std::vector<std::string>{"COM1", "COM3"}));
  EXPECT_EQ(rig.model->PortIndex(), 1);
  EXPECT_EQ(ini::Read(rig.Config(), "language", "comPort"), "3");
}

// An overriding device path is put first in the list and chosen, and comDevice stays empty, so the
// next run goes back to the stored choice.
TEST(SetupWindowPorts, PortGivenForTheRunIsUsedAndNotStored) {
  PortRig rig;
  rig.ports.ports = {{"ttyS0", "/dev/ttyS0", 1}};
  ini::Write(rig.Config(), "language", "comPort", "1");
  rig.Start("/dev/pts/9");
  EXPECT_EQ(rig.Captions().front(), "/dev/pts/9");
  EXPECT_EQ(rig.model->PortIndex(), 0);
  EXPECT_EQ(ini::Read(rig.Config(), "language", "comDevice"), "");
}

// The serial box drops every non-digit ("12ab34-56" becomes "123456"). The other boxes only cut
// text to their field length: 4 for the password and area code, 16 for the dealer code, which
// keeps letters.
TEST(SetupWindowInput, SerialTakesDigitsAndBoxesTheirFieldLength) {
  PortRig rig;
  rig.Start();
  rig.model->SetBoxText(Box::SerialNumber, "12ab34-56");
  EXPECT_EQ(rig.model->BoxText(Box::SerialNumber), "123456");
  rig.model->SetBoxText(Box::ProgramPassword, "123456");
  EXPECT_EQ(rig.model->BoxText(Box::ProgramPassword), "1234");
  rig.model->SetBoxText(Box::DealerCode, "0123456789abcdefXYZ");
  EXPECT_EQ(rig.model->BoxText(Box::DealerCode), "0123456789abcdef");
  rig.model->SetBoxText(Box::AreaCode, "12345");
  EXPECT_EQ(rig.model->BoxText(Box::AreaCode), "1234");
}

// GetDataByShow copies the boxes, checks and selections into Values(). ShowByData copies them back
// and overwrites later edits such as "other". Model index 1 maps to the code "MV734".
TEST(SetupWindowData, GetDataByShowAndShowByDataRoundTrip) {
  PortRig rig;
  rig.Start();
  rig.model->SetBoxText(Box::Seller, "Zhang");
  rig.model->SetChecked(Check::Kill, true);
  rig.model->SelectModel(1);
  rig.model->SelectBand(17);
  rig.model->GetDataByShow();
  EXPECT_EQ(rig.model->Values().Seller, "Zhang");
  EXPECT_TRUE(rig.model->Values().kill);
  EXPECT_EQ(rig.model->Values().modelCode, "MV734");
  EXPECT_EQ(rig.model->BandItems()[17], "66 - 88 MHz");
  rig.model->SetBoxText(Box::Seller, "other");
  rig.model->ShowByData();
  EXPECT_EQ(rig.model->BoxText(Box::Seller), "Zhang");
  EXPECT_EQ(rig.model->ModelIndex(), 1);
  EXPECT_EQ(rig.model->BandIndex(), 17);
}

}  // namespace
}  // namespace tq::setup::testing
