// Writes the shipped default data files of both models for the band
// "400 - 480 MHz": "<folder>/MV734_0.dat" and "<folder>/MV734G_0.dat", each with
// its ".NVD" side file, through the program's own save.
//
// A new document keeps channel 1 of these files (in the middle of the band)
// and takes their settings; the initialise-settings command keeps all sixteen
// channels of group 1.
#include <cstdio>
#include <string>

#include "model/Bands.h"
#include "model/DataFile.h"
#include "model/Document.h"
#include "model/ModShowFreFun.h"
#include "model/NewDocument.h"
#include "dist/BuildToolUi.h"
#include "model/Ui.h"

namespace {

using namespace tq;

struct ChannelPlan {
  const char* rx;     // MHz as typed
  int rxTone;         // tone index: 1..50 CTCSS, 51..166 DCS
  int txTone;
  int offsetDir;      // 0 none, 1 minus, 2 plus
  const char* offset; // 7 digits, 10 Hz
  int power;          // 0..2
};

// Group 1: channel 1 in the middle of the band, the others spread across it
// on the 12.5 kHz raster; a few with tones, two repeater channels.
constexpr ChannelPlan kChannels[16] = {
    {"440.00000", 0, 0, 0, "0000000", 2},   {"400.02500", 0, 0, 0, "0000000", 2},
    {"405.01250", 12, 12, 0, "0000000", 2}, {"410.00000", 0, 0, 0, "0000000", 1},
    {"415.01250", 19, 19, 0, "0000000", 2}, {"420.02500", 0, 0, 0, "0000000", 2},
    {"425.03750", 8, 8, 2, "0500000", 2},   {"430.05000", 0, 0, 0, "0000000", 0},
    {"435.06250", 60, 60, 0, "0000000", 2}, {"445.07500", 0, 0, 0, "0000000", 2},
    {"450.08750", 25, 25, 1, "0500000", 2}, {"455.10000", 0, 0, 0, "0000000", 1},
    {"460.11250", 0, 0, 0, "0000000", 2},   {"465.12500", 33, 0, 0, "0000000", 2},
    {"470.13750", 0, 0, 0, "0000000", 2},   {"475.15000", 0, 0, 0, "0000000", 2},
};

void FillChannels(Document& doc) {
  const FreContext fre = doc.Fre();
  RadioImage& w = doc.working;
  w.ChannelCount = 0;
  for (int i = 0; i < 16; ++i) {
    const ChannelPlan& p = kChannels[i];
    ChannelRecord c = NewChannelRecord(i + 1, GetSaveFre(p.rx, fre));
    c.RxTone = static_cast<Integer>(p.rxTone);
    c.TxTone = static_cast<Integer>(p.txTone);
    c.OffSetDir = static_cast<Byte>(p.offsetDir);
    c.OffSet = p.offset;
    c.TxPower = static_cast<Integer>(p.power);
    StepChannelFre(c, fre);
    w.Channels[w.ChannelCount++] = c;
  }
}

void FillSettings(Document& doc) {
  SettingsRecord& s = doc.working.Settings;
  auto& f = s.Features;
  f.SquelchLevel = 3;
  f.VoicePrompt = 1;
  f.VoiceVolume = 3;
  f.TailElimMode = 3;
  f.BatterySave = 1;
  f.VoxEnable = 0;
  f.VoxTone = 0;
  f.ChannelLock = 0;
  f.GroupSelect = 1;
  f.TotPreAlert = 5;
  f.WiredClone = 1;
  f.NoSigTailElim = 0;
  f.TotTime = 60;
  f.TotRekey = 0;
  f.TotReset = 0;
  f.VoxLevel = 2;
  f.VoxDelay = 1;
  f.ChannelGroup = 1;
  doc.working.ResetInhibit = 0;

  auto& d = s.Dtmf;
  d.DtmfSpeed = 2;        // 100 ms
  d.FirstDigitTime = 2;   // 100 ms
  d.FirstDigitDelay = 4;  // 200 ms
  d.StarHashTime = 2;     // 100 ms
  d.DKeySetting = 0;
  d.SideTone = 1;
  d.CallResponse = 0;
  d.GroupCode = 0;
  d.AutoResetTime = 10;
  d.OwnId = "101";
  d.OwnIdLength = 3;
  // Group-call codes 1..3; no stun or kill code is shipped.
  const char* groupCodes[] = {"101", "102", "103"};
  for (int i = 0; i < 3; ++i) {
    d.CodeTable[i + 1].Code = groupCodes[i];
    d.CodeTable[i + 1].Length = 3;
  }

  s.MessageLines[0] = std::string("WELCOME") + '\0';

  s.Keys.LongPressTime = 15;
  s.Keys.AlarmLongPressTime = 20;

  s.Alert[AlarmType] = 0;
  s.Alert[AlarmIdType] = 0;
  s.Alert[AlarmIdCode] = 0;
  s.Alert[AlarmTime] = 10;
  s.Alert[AlarmTxTime] = 10;
  s.Alert[AlarmRxTime] = 10;
  s.Alert[AlarmChannelSelect] = 0;
  s.Alert[AlarmGroup] = 1;  // channel 1, which every new document keeps
  s.Alert[AlarmChannel] = 1;
  s.Alert[AlarmCycle] = 5;

  s.Scan[ScanMode] = 1;
  s.Scan[PriorityMode] = 0;
  s.Scan[RevertChoice] = 0;
  s.Scan[ScanBackTimeA] = 30;
  s.Scan[ScanBackTimeB] = 30;
  s.Scan[RxResumeDelay] = 30;
  s.Scan[TxResumeDelay] = 30;
  s.Scan[ScanEntryTone] = 1;
  s.Scan[Priority1Group] = 1;
  s.Scan[Priority1Channel] = 1;
  s.Scan[Priority2Group] = 1;
  s.Scan[Priority2Channel] = 1;
}

bool Write(const std::string& folder, const char* model, const Ui& ui) {
  Document doc;
  doc.modelName = model;
  doc.SetBandText(BandText(0));
  ClearDocument(doc, CalendarDate{2000, 1, 1});
  doc.working.FormatTag = kOwnVersion;
  FillChannels(doc);
  FillSettings(doc);
  doc.fileName = folder + "/" + model + "_0.dat";
  return SaveDataFile(doc, ui);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_init_data <Init folder>\n");
    return 2;
  }
  const BuildToolUi tool("make_init_data");
  const Ui& ui = tool.ui();
  const std::string folder = argv[1];
  if (!Write(folder, kModelMV734, ui) || !Write(folder, kModelMV734G, ui)) return 1;
  return 0;
}
