#pragma once
// FrmMain of the setup tool without a window: its fields, captions, port
// list, buttons and batch boxes, the start-up defaults, GetDataByShow and
// ShowByData, the protection password rules and the MulWrite button. The
// window (or the command-line tool) shows it, types into it through the
// setters and presses its buttons; the conversation with the radio is
// SetupComm.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "app/core/AppCore.h"
#include "app/core/PortDialogModel.h"
#include "setuptool/core/ProtectMemory.h"
#include "setuptool/core/SetupComm.h"
#include "setuptool/core/SetupFields.h"
#include "setuptool/core/SetupTexts.h"
#include "setuptool/core/SetupViews.h"

namespace tq::setup {

inline constexpr int kPortRefreshMs = 1000;  // ReShowComPortTimer
inline constexpr const char* kComPortKey = "comPort";
inline constexpr const char* kComDeviceKey = "comDevice";

// The text boxes, numbered as in the window.
enum class Box {
  AreaCode = 0, SerialNumber, ProducedDate, MaintainedDate, MaintainedDescription, Version,
  ManufactureCode, UserCode, DealerCode, StockDate, SellDate, Seller, ProgramPassword,
  Count_
};
inline constexpr int kBoxCount = static_cast<int>(Box::Count_);
enum class Check { Dtmf = 0, Scrambler, Stun, Kill, Factory, Count_ };
inline constexpr int kCheckCount = static_cast<int>(Check::Count_);

// The label of a box and the most bytes it holds.
Txt BoxLabel(Box box);
int BoxMaxBytes(Box box);
Txt CheckLabel(Check check);

// An entry of the port list: a numbered port ("COM3") or a device by path.
struct PortItem {
  std::string caption;
  int number = 0;          // > 0: the numbered port
  std::string device;      // otherwise the device path
  bool operator==(const PortItem&) const = default;
};

struct SetupStartup {
  std::string configPath;           // mysetup.ini in the program folder
  CalendarDate today;
  std::string portOverride;         // --port DEVICE: used for this run, not stored
  std::string programFolder;        // holds language/english.ini and language/chinese.ini
  std::string mainSetupPath;        // the programming software's mysetup.ini (its language)
  int language = 0;                 // kEnglish or kChinese for this run; 0: as the programming software
};

class SetupWindowModel : private SetupCommHost {
 public:
  SetupWindowModel(const SystemFacilities& system, const PortList& ports, SetupLinkPorts link, SetupViews& views);

  // Start-up: defaults, language, port list and configuration file.
  void Start(const SetupStartup& startup);

  // --- texts ---
  int Language() const { return texts_.Language(); }
  std::string T(Txt id) const { return texts_(id); }
  const SetupTexts& Texts() const { return texts_; }
  std::string MulWriteCaption() const { return T(mulWriteActive_ ? Txt::ButtonStopMulWrite : Txt::ButtonMulWrite); }

  // --- the screen ---
  const std::string& BoxText(Box box) const { return screen_[static_cast<std::size_t>(box)]; }
  // Typing: the box keeps what it accepts (the serial number only digits,
  // every box at most its field's bytes).
  void SetBoxText(Box box, const std::string& text);
  bool Checked(Check check) const { return checks_[static_cast<std::size_t>(check)]; }
  void SetChecked(Check check, bool on) { checks_[static_cast<std::size_t>(check)] = on; }
  // Model list: displayed names; the codes behind them.
  std::vector<std::string> ModelItems() const;
  int ModelIndex() const { return modelIndex_; }
  void SelectModel(int index);
  std::vector<std::string> BandItems() const;
  int BandIndex() const { return bandIndex_; }
  void SelectBand(int index);
  // The password box shows "*" for each character (the text stays as typed).
  bool PasswordMasked() const { return passwordMasked_; }

  // --- port list ---
  const std::vector<PortItem>& PortItems() const { return portItems_; }
  int PortIndex() const { return portIndex_; }
  // Choosing a port stores it at once.
  void SelectPort(int index);
  // The 1000 ms refresh: the list follows the system, the choice stays.
  void ReShowComPortTimer();
  bool InComPorts(int port) const;

  // --- buttons ---
  bool ReadEnabled() const { return !mulWriteActive_; }
  // A write sends what the window shows: only once it shows a radio read in this run.
  bool WriteEnabled() const { return !mulWriteActive_ && comm_.RadioRead(); }
  bool ProtectEnabled() const { return passwordMasked_; }
  void Read();
  void Write();
  void Protect();
  void MulWrite();
  bool ShowStartMulWrite();
  bool MulWriteActive() const { return mulWriteActive_; }

  // --- batch boxes and status line ---
  const std::string& RadioCountText() const { return radioCountText_; }
  void SetRadioCountText(const std::string& text);
  const std::string& RadioNoText() const { return radioNoText_; }
  const std::string& StatusText() const { return statusText_; }

  // --- the values and what the radio said ---
  const SetupValues& Values() const { return values_; }
  void GetDataByShow();
  void ShowByData();
  bool NewProtectPassword();
  bool SetProtectPassword();

  // How the last transfer ended, and its words for the user.
  const SetupOutcome& LastOutcome() const { return comm_.LastOutcome(); }
  std::string OutcomeText(const SetupOutcome& outcome) const;
  // The name of the field a block holds (for a written block, what the
  // tool writes there); its address in hexadecimal when it holds none.
  std::string BlockName(int address) const;

  const std::string& RadioPassword() const { return radioPassword_; }
  bool RadioHasPassword() const { return radioHasPassword_; }
  const std::string& RadioQuestion() const { return radioQuestion_; }
  bool RadioHasAnswer() const { return radioHasAnswer_; }
  bool PasswordChanged() const { return passwordChanged_; }
  // The last write dropped a password change (wrong protection answer).
  bool PasswordChangeDropped() const { return passwordChangeDropped_; }

  // The radio's protection answer is proved: the radio has none, or the
  // remembered answer (an earlier correct one) or the answer given for this
  // run is its answer. A new question and answer, a new password and the
  // password in clear all need it.
  bool AnswerProved() const;
  // The answer to the radios' protection question given beforehand (the
  // command line's --old-answer): it proves each radio whose answer it is,
  // in a single write as in a batch. Kept in memory for the run only.
  void SetGivenAnswer(std::optional<std::string> answer);
  // The last write wrote the radio's password, question and answer back
  // unchanged because its answer was not proved (a new password or a new
  // question and answer would have been written otherwise).
  bool ProtectionKept() const { return protectionKept_; }
  // The radios of the last batch (by number) that kept their password,
  // question and answer for that reason.
  const std::vector<int>& BatchKept() const { return batchKept_; }
  ProtectMemory& Remembered() { return remembered_; }
  const SetupBuffer& Buffer() const { return buffer_; }
  SetupComm& Comm() { return comm_; }
  Kind CurrentKind() const { return comm_.CurrentKind(); }

 private:
  // SetupCommHost
  void BlockArrived(int address) override;
  void ReadDone() override;
  void PrepareWrite(bool batch) override;
  void ProtectionStep() override;
  void RadioWritten(bool batch) override;
  void BatchRadioNumber(int number) override;
  void BatchStatusChanged(BatchStatus status) override;
  void BatchDone() override;
  void TransferFailed(const SetupOutcome& outcome) override;

  void Remember();
  // An answer typed (or given) for the radio read: when it is the radio's,
  // the radio's question and this answer are remembered; true then.
  bool AcceptAnswer(const std::string& answer);
  bool GivenAnswerMatches() const;
  void UpdatePasswordDisplay();
  std::vector<PortItem> ListPorts() const;
  void UsePort();

  const SystemFacilities& system_;
  const PortList& ports_;
  SetupViews& views_;
  SetupBuffer buffer_;
  SetupComm comm_;

  SetupTexts texts_;
  std::string configPath_;
  bool allPorts_ = false;
  std::string portOverride_;
  std::vector<PortItem> portItems_;
  int portIndex_ = -1;

  SetupValues values_;
  std::array<std::string, kBoxCount> screen_{};
  std::array<bool, kCheckCount> checks_{};
  int modelIndex_ = 0;
  std::string unknownModel_;  // a model code the list does not know, shown as it is
  int bandIndex_ = 0;
  bool passwordMasked_ = false;

  std::string radioPassword_;
  bool radioHasPassword_ = false;
  std::string radioQuestion_;
  std::string radioAnswer_;
  bool radioHasAnswer_ = false;
  bool passwordChanged_ = false;
  bool passwordChangeDropped_ = false;
  bool protectionKept_ = false;
  // An answer to this radio was refused: the next answer dialog starts empty.
  bool answerRefused_ = false;
  std::optional<std::string> givenAnswer_;
  ProtectMemory remembered_;

  bool mulWriteActive_ = false;
  // The question and answer a batch writes to every radio (asked when it
  // starts with a password); nullopt: each radio keeps its own.
  std::optional<std::pair<std::string, std::string>> batchProtection_;
  // The answers known when the batch started (before its new pair): they
  // prove the radios protected by them.
  ProtectMemory batchProof_;
  std::vector<int> batchKept_;
  std::string radioCountText_ = "1";
  std::string radioNoText_;
  std::string statusText_;
};

}  // namespace tq::setup
