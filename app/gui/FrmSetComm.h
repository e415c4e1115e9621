#pragma once
// FrmSetComm: the communication port dialog. Sixteen numbered ports enabled
// from the system's list, the listed devices by name with a field for a
// device path, flow control and stop bits; the offer follows the system
// once a second while the dialog is open.
#include <QComboBox>
#include <QDialog>
#include <QRadioButton>
#include <QTimer>
#include <array>

#include "app/core/PortDialogModel.h"

namespace tq::gui {

class FrmSetComm : public QDialog {
  Q_OBJECT

 public:
  FrmSetComm(QWidget* parent, AppCore& app, const PortList& ports);

  PortDialogModel& Model() { return model_; }
  QRadioButton* PortButton(int port) const { return ports_[static_cast<std::size_t>(port - 1)]; }
  QRadioButton* DeviceButton() const { return device_; }
  QComboBox* DeviceBox() const { return deviceBox_; }
  QComboBox* HandshakingBox() const { return handshaking_; }
  QComboBox* StopBitBox() const { return stopBit_; }
  // The refresh timer's step (ReCommTimer).
  void ReCommTimer_Timer();

 private:
  void ShowModel();
  void FillDevices();
  void OnOk();

  PortDialogModel model_;
  std::array<QRadioButton*, kPortButtonCount> ports_{};
  QRadioButton* device_;
  QComboBox* deviceBox_;
  QComboBox* handshaking_;
  QComboBox* stopBit_;
  QTimer refresh_;
};

}  // namespace tq::gui
