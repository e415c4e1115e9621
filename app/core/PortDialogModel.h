#pragma once
// FrmSetComm without a window: the sixteen numbered port buttons enabled from
// the system's port list, the named devices of that list with a free device
// path, the handshaking and stop-bit lists, and OK writing the choice into
// mysetup.ini.
#include <string>
#include <vector>

#include "AppCore.h"

namespace tq {

// A serial port as the system lists it: its name ("COM3", "ttyUSB0"), the
// path that opens it ("COM3", "/dev/ttyUSB0") and the number of the port it
// stands for (COM3 is 3), 0 for a device that is not a numbered port.
struct SystemPort {
  std::string name;
  std::string device;
  int portNumber = 0;
};

class PortList {
 public:
  virtual ~PortList() = default;
  virtual std::vector<SystemPort> ListSystemPorts() const = 0;
};

inline constexpr int kPortButtonCount = 16;
inline constexpr int kPortRefreshMs = 1000;

class PortDialogModel {
 public:
  PortDialogModel(AppCore& app, const PortList& ports);

  // Captions, buttons, the current choice.
  void Open();
  // The refresh timer's tick: the buttons and devices follow the system list;
  // the selection stays (a vanished port stays selected but disabled).
  void Refresh();

  // Texts.
  std::string Title() const { return app_.texts.Text(22000); }
  std::string FrameCaption() const { return app_.texts.Text(22001); }
  std::string ButtonCaption(int port) const;
  std::string OkCaption() const { return app_.texts.Text(9017); }
  std::string CancelCaption() const { return app_.texts.Text(9018); }
  // The flow-control modes 0..3 in words, texts 22010..22013.
  std::vector<std::string> HandshakingItems() const;
  static constexpr int kHandshakingCount = 4;
  static const std::vector<std::string>& StopBitItems();

  // Port buttons, 1..16.
  bool ButtonEnabled(int port) const;
  // The selected button, 0 when a device path is chosen instead.
  int SelectedPort() const { return selectedPort_; }
  void SelectPort(int port);

  // Named devices of the system list, and the device path in use (empty:
  // the numbered port).
  const std::vector<SystemPort>& Devices() const { return devices_; }
  bool UsesDevice() const { return !devicePath_.empty(); }
  const std::string& DevicePath() const { return devicePath_; }
  // Chooses a device by path; an empty path goes back to the numbered port.
  void SelectDevice(const std::string& path);

  int HandshakingIndex() const { return handshaking_; }
  void SelectHandshaking(int index) { handshaking_ = index; }
  int StopBitIndex() const { return stopBit_; }
  void SelectStopBit(int index) { stopBit_ = index; }

  // OK: stores port, handshaking and stop bits and writes them.
  void Ok();

 private:
  void RefreshPortButtons();

  AppCore& app_;
  const PortList& ports_;
  bool enabled_[kPortButtonCount] = {};
  int selectedPort_ = 0;
  std::vector<SystemPort> devices_;
  std::string devicePath_;
  int handshaking_ = -1;
  int stopBit_ = -1;
};

}  // namespace tq
