#include "PortDialogModel.h"

#include "model/FixedText.h"
#include "platform/core/IniFile.h"

namespace tq {
namespace {

constexpr const char* kSection = "language";

}  // namespace

PortDialogModel::PortDialogModel(AppCore& app, const PortList& ports) : app_(app), ports_(ports) {}

const std::vector<std::string>& PortDialogModel::HandshakingItems() {
  static const std::vector<std::string> items{"None", "XOnXOff", "RTS", "RTSXOnXOff"};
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
  devicePath_ = s.portDevice;
  selectedPort_ = devicePath_.empty() && s.comPort >= 1 && s.comPort <= kPortButtonCount ? s.comPort : 0;
  const int h = s.handshaking;
  handshaking_ = h >= 0 && h < static_cast<int>(HandshakingItems().size()) ? h : -1;
  stopBit_ = -1;
  for (std::size_t i = 0; i < StopBitItems().size(); ++i)
    if (StopBitItems()[i] == std::to_string(s.stopBit)) stopBit_ = static_cast<int>(i);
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
  devicePath_ = TrimBlanks(path);
  if (!devicePath_.empty()) selectedPort_ = 0;
}

void PortDialogModel::Ok() {
  AppSettings& s = app_.settings;
  const std::string setup = app_.MySetupPath();
  if (selectedPort_ >= 1) {
    s.comPort = selectedPort_;
    ini::Write(setup, kSection, "comPort", std::to_string(s.comPort));
  }
  s.portDevice = devicePath_;
  ini::Write(setup, kSection, "comDevice", s.portDevice);
  s.handshaking = handshaking_;
  ini::Write(setup, kSection, "Handshaking", std::to_string(s.handshaking));
  // The stop-bit text as a number; no selection reads as 0.
  s.stopBit = stopBit_ >= 0 ? std::stoi(StopBitItems()[stopBit_]) : 0;
  ini::Write(setup, kSection, "StopBit", std::to_string(s.stopBit));
}

}  // namespace tq
