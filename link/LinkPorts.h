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

// The link's one-shot timer: the reply timer that guards every request.
// Starting a running timer restarts it. When it expires its owner stops it
// and calls ModComm::OnTimer with its id. (The pauses a window keeps around a
// transfer, before a write and after a read, are the window's own timers.)
enum class LinkTimer { WaitTimer };
inline const char* TimerName(LinkTimer t) {
  switch (t) {
    case LinkTimer::WaitTimer: return "WaitTimer";
  }
  return "";
}
inline constexpr int kWaitTimerMs = 150;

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

// What the link tells the views over the document at the points of a
// transfer where they matter. The main window maps each to its child
// windows; the command-line tool has no views and does nothing.
class LinkViews {
 public:
  virtual ~LinkViews() = default;
  // A read or write (kind) is about to start: every edit the user has made
  // must be in the document now, since a write sends the document and a read
  // replaces it. Before a read it is the edit in progress (the channel
  // table's cell); before a write every pending edit of every editing window.
  // Nothing pending: nothing to do.
  virtual void StorePendingEdits(int kind) = 0;
  // A radio-information read is about to start: what is shown of the radio
  // information is about to be replaced.
  virtual void RadioInfoOutdated() = 0;
  // A read ended well (before its success message): the radio's data wait in
  // the link until ModComm::ApplyRead takes them into the document, and
  // nothing that shows the document may hold on to it meanwhile. Whoever
  // owns the views calls ApplyRead when it is ready: at once, or after a
  // pause of its own.
  virtual void ReadReceived() = 0;
  // The result of a transfer (kind) is in the document: show it. After a
  // read, once ApplyRead has taken it in; after a radio-information read,
  // once the information block has been unpacked.
  virtual void ShowResult(int kind) = 0;
};

}  // namespace tq
