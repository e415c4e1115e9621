#pragma once
// What the radio link needs from the world around it. The link itself never
// touches a window, a serial device or a clock: the main window, the
// command-line tool and the tests each provide these, and deliver the port's
// receive event and the timer ticks back to the link (ModComm::OnComm,
// ModComm::OnTimer). Nothing here blocks.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "model/PortSettings.h"

namespace tq {

// Why a serial port would not open, as far as the system tells.
enum class PortProblem {
  None,
  NotFound,    // no such device (cable unplugged, wrong port)
  Permission,  // the user may not open the device
  Busy,        // another program has the port open
  Settings,    // the device refuses the line settings
  Other,
};

struct PortFailure {
  PortProblem problem = PortProblem::None;
  std::string device;      // the device that was tried
  std::string systemText;  // the system's own words, for the record
};

// The serial port of the main window. Input is binary; ReadAll returns every
// byte waiting. The adapter calls ModComm::OnComm() when at least the
// threshold number of bytes is waiting (the threshold is 1 right after Open).
class SerialPort {
 public:
  virtual ~SerialPort() = default;
  // Closes first if open; false when the port cannot be opened.
  virtual bool Open(const PortSettings& settings) = 0;
  // Why the last Open failed.
  virtual PortFailure OpenFailure() const { return {PortProblem::Other, {}, {}}; }
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;
  virtual void Write(std::span<const std::uint8_t> bytes) = 0;
  virtual void ClearInput() = 0;
  virtual void ClearOutput() = 0;
  // Receive threshold: the receive event is raised once this many bytes wait.
  virtual void SetThreshold(int bytes) = 0;
  virtual std::vector<std::uint8_t> ReadAll() = 0;
};

// The link's one-shot timers. Starting a running timer restarts it. When one
// expires its owner stops it and calls ModComm::OnTimer with its id.
enum class LinkTimer { WaitTimer, WaitSaveDataTimer, ReadOKTimer };
inline const char* TimerName(LinkTimer t) {
  switch (t) {
    case LinkTimer::WaitTimer: return "WaitTimer";
    case LinkTimer::WaitSaveDataTimer: return "WaitSaveDataTimer";
    case LinkTimer::ReadOKTimer: return "ReadOKTimer";
  }
  return "";
}
inline constexpr int kWaitTimerMs = 150;
inline constexpr int kWaitSaveDataTimerMs = 100;
inline constexpr int kReadOKTimerMs = 500;

class Timers {
 public:
  virtual ~Timers() = default;
  virtual void Start(LinkTimer timer, int milliseconds) = 0;
  virtual void Stop(LinkTimer timer) = 0;
};

// The radio password the user has given (kept in memory for the run, never
// saved) and the dialog's answer whether the transfer may check again.
struct PasswordState {
  std::string RadioPassword;
  bool PasswordAccepted = false;
};

// FrmPassWord, shown modally; it returns when the user closed it. Outside
// access-code mode it sets PasswordAccepted := true on opening, and OK stores
// the entry (cut at the first NUL, trailing blanks removed) in RadioPassword.
class PasswordDialog {
 public:
  virtual ~PasswordDialog() = default;
  virtual void ShowModal(PasswordState& state) = 0;
};

// FrmProgress. Show opens it modally but returns at once: the conversation
// goes on through the port and timer events while it is up.
class ProgressWindow {
 public:
  virtual ~ProgressWindow() = default;
  virtual void Show() = 0;
  virtual void Close() = 0;
  virtual bool IsVisible() const = 0;
  virtual void SetCaption(const std::string& text) = 0;
  virtual void SetLabel(const std::string& text) = 0;
  // Bar := percent and the percentage label := the number followed by "%".
  virtual void SetPercent(int percent) = 0;
};

// The main window's child windows, as far as a transfer touches them.
class LinkViews {
 public:
  virtual ~LinkViews() = default;
  // Before a read: the channel table stores the edit in progress.
  virtual void StoreChannelTableEdit() = 0;
  // Before a write: every open editing window stores its pending edits
  // (channel table, channel editor, optional features, DTMF, message, radio info).
  virtual void StorePendingEdits() = 0;
  virtual void CloseAllChildWindows() = 0;
  virtual void CloseRadioInfoWindow() = 0;
  // After a radio-information read: open the radio information window, or
  // bring it to the front when it is open.
  virtual void ShowRadioInfoWindow() = 0;
  // After a read has been unpacked: refresh the caption and the language
  // texts, open the channel table window and cascade the child windows.
  virtual void AfterRead() = 0;
};

}  // namespace tq
