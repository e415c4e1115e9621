/*
 * Keeps the port dialog's working choice apart from the settings until OK. Open copies port,
 * device path, handshaking and stop bit from app_.settings.port, and RefreshPortButtons enables
 * buttons from the PortList. SelectPort and SelectDevice keep a numbered port and a device path
 * from both being chosen. Ok writes the choice back into the settings and then to the setup file.
 */
#include "PortDialogModel.h"

#include "model/FixedText.h"
#include "PortSettingsFile.h"

namespace tq {
namespace {

// "None", "XON/XOFF", "RTS/CTS", "RTS/CTS and XON/XOFF" in the user's language.
constexpr int kKeyFirstHandshaking = 22010;

}  // namespace
PortDialogModel::PortDialogModel(AppCore& app, const PortList& ports) : app_(app), ports_(ports) {}

std::vector<std::string> PortDialogModel::HandshakingItems() const {
  std::vector<std::string> items;
  // The four texts sit on consecutive keys: i = 0..3 reads 22010..22013.
  for (int i = 0; i < kHandshakingCount; ++i) items.push_back(app_.texts.Text(kKeyFirstHandshaking + i));
  return items;
}

const std::vector<std::string>& PortDialogModel::StopBitItems() {
  static const std::vector<std::string> items{"1", "2"};
  return items;
}

std::string PortDialogModel::ButtonCaption(int port) const {
  return app_.texts.Text(22002) + std::to_string(port);
}

bool PortDialogModel::ButtonEnabled(int port) const {
  return port >= 1 && port <= kPortButtonCount && enabled_[port - 1];
}

void PortDialogModel::RefreshPortButtons() {
  const std::vector<SystemPort> listed = ports_.ListSystemPorts();
  // On a modern system every button starts enabled; otherwise only numbers the system lists.
  // Example: COM3 and ttyUSB0 (portNumber 0) enable button 3 only, and ttyUSB0 is still kept in
  // devices_.
  const bool all = app_.settings.modernSystem;
  for (bool& e : enabled_) e = all;
  for (const auto& p : listed) {
    const int n = p.portNumber;
    if (n >= 1 && n <= kPortButtonCount) enabled_[n - 1] = true;
  }
  devices_ = listed;
}

void PortDialogModel::Open() {
  RefreshPortButtons();
  const AppSettings& s = app_.settings;
  devicePath_ = s.port.devicePath;
  const int port = s.port.comPort;
  // A saved device path wins and selects no button; so does a saved port outside 1..16, such as
  // 17.
  selectedPort_ = devicePath_.empty() && port >= 1 && port <= kPortButtonCount ? port : 0;
  const int h = s.port.handshaking;
  handshaking_ = h >= 0 && h < kHandshakingCount ? h : -1;
  stopBit_ = -1;
  // The saved number is matched as text: 2 gives "2" at index 1; 0 or 3 matches nothing and leaves
  // -1.
  for (std::size_t i = 0; i < StopBitItems().size(); ++i)
    if (StopBitItems()[i] == std::to_string(s.port.stopBit)) stopBit_ = static_cast<int>(i);
}

void PortDialogModel::Refresh() {
  const int selected = selectedPort_;
  RefreshPortButtons();
  selectedPort_ = selected;
}

void PortDialogModel::SelectPort(int port) {
  if (port < 1 || port > kPortButtonCount) return;
  selectedPort_ = port;
  devicePath_.clear();
}

void PortDialogModel::SelectDevice(const std::string& path) {
  // A path of only blanks trims to empty, which leaves the button selection as it was.
  devicePath_ = TrimBlanks(path);
  if (!devicePath_.empty()) selectedPort_ = 0;
}

void PortDialogModel::Ok() {
  PortSettings& p = app_.settings.port;
  // While a device path is chosen selectedPort_ is 0, so the comPort stored before is kept.
  if (selectedPort_ >= 1) p.comPort = selectedPort_;
  p.devicePath = devicePath_;
  p.handshaking = handshaking_;
  // The stop-bit text as a number; no selection reads as 0.
  p.stopBit = stopBit_ >= 0 ? std::stoi(StopBitItems()[stopBit_]) : 0;
  // OK writes to the file at once, not just into the settings.
  WritePortSettings(app_.MySetupPath(), p);
}

}  // namespace tq
