/*
 * Builds the port dialog around PortDialogModel. The numbered port buttons and the device option
 * share one button group, so at most one is checked, and clicks go straight to the model, which
 * ShowModel then reflects. While the dialog is up, a timer refreshes the model's port list every
 * kPortRefreshMs, updating the buttons' enabled state and refilling the device list; it stops when
 * the dialog finishes. OK copies the list choices, and the typed path if the device option is
 * checked, into the model before calling Ok.
 */
#include "FrmSetComm.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "GuiText.h"
#include "StandardButtons.h"
#include "model/FixedText.h"

namespace tq::gui {

FrmSetComm::FrmSetComm(QWidget* parent, AppCore& app, const PortList& ports)
    : QDialog(parent),
      model_(app, ports),
      device_(new QRadioButton(this)),
      deviceBox_(new QComboBox(this)),
      handshaking_(new QComboBox(this)),
      stopBit_(new QComboBox(this)) {
  setObjectName("FrmSetComm");
  // The language number picks the fixed captions used below.
  const int lang = app.settings.languageNumber;
  model_.Open();
  setWindowTitle(Q(model_.Title()));

  auto* frame = new QGroupBox(Q(model_.FrameCaption()), this);
  frame->setObjectName("Frame1");
  auto* group = new QButtonGroup(this);
  auto* grid = new QGridLayout;
  for (int p = 1; p <= kPortButtonCount; ++p) {
    auto* b = new QRadioButton(Q(model_.ButtonCaption(p)), frame);
    b->setObjectName(QString("OptionCom%1").arg(p));
    group->addButton(b, p);
    // Four buttons per row: port 6 goes to row 1, column 1.
    grid->addWidget(b, (p - 1) / 4, (p - 1) % 4);
    // ports_ is zero-based, so port p sits at index p-1.
    ports_[static_cast<std::size_t>(p - 1)] = b;
    connect(b, &QRadioButton::clicked, this, [this, p] {
      model_.SelectPort(p);
      ShowModel();
    });
  }
  device_->setText(kDeviceCaption.For(lang));
  device_->setObjectName("OptionDevice");
  // Id 0 is the device option; the ports use their own numbers, from 1 to kPortButtonCount.
  group->addButton(device_, 0);
  deviceBox_->setObjectName("ComboDevice");
  deviceBox_->setEditable(true);
  // Typed paths are never added as list items, so the list holds only discovered devices.
  deviceBox_->setInsertPolicy(QComboBox::NoInsert);
  deviceBox_->setMinimumContentsLength(18);
  deviceBox_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  auto* deviceRow = new QHBoxLayout;
  deviceRow->addWidget(device_);
  deviceRow->addWidget(deviceBox_, 1);
  auto* frameLayout = new QVBoxLayout(frame);
  frameLayout->addLayout(grid);
  frameLayout->addLayout(deviceRow);
  // Choosing the device option or a device takes the device path (an empty
  // path is taken when OK is pressed).
  auto takeDevice = [this] {
    const std::string path = S(deviceBox_->currentText());
    // A path made only of blanks is not passed on, but the device option is still checked.
    if (!TrimBlanks(path).empty()) model_.SelectDevice(path);
    device_->setChecked(true);
  };
  connect(device_, &QRadioButton::clicked, this, takeDevice);
  connect(deviceBox_, &QComboBox::activated, this, takeDevice);
  // textEdited fires only when the user types, not for setEditText, so filling the box does not
  // select the device.
  connect(deviceBox_->lineEdit(), &QLineEdit::textEdited, this, takeDevice);

  handshaking_->setObjectName("ComboHandshaking");
  for (const auto& item : model_.HandshakingItems()) handshaking_->addItem(Q(item));
  stopBit_->setObjectName("ComboStopBit");
  for (const auto& item : PortDialogModel::StopBitItems()) stopBit_->addItem(Q(item));
  // activated fires only on a user's choice, so setting the current index below does not call back
  // into the model.
  connect(handshaking_, &QComboBox::activated, this, [this](int i) { model_.SelectHandshaking(i); });
  connect(stopBit_, &QComboBox::activated, this, [this](int i) { model_.SelectStopBit(i); });
  auto* lists = new QFormLayout;
  lists->addRow(kFlowControlCaption.For(lang), handshaking_);
  lists->addRow(kStopBitsCaption.For(lang), stopBit_);

  auto* buttons = OkCancelRow(this, app.texts, [this] { OnOk(); }, true);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(frame);
  layout->addLayout(lists);
  layout->addLayout(buttons);

  // The device list is filled before the saved path goes into the edit text, because FillDevices
  // puts back whatever text was there.
  FillDevices();
  deviceBox_->setEditText(Q(model_.DevicePath()));
  handshaking_->setCurrentIndex(model_.HandshakingIndex());
  stopBit_->setCurrentIndex(model_.StopBitIndex());
  ShowModel();

  refresh_.setInterval(kPortRefreshMs);
  connect(&refresh_, &QTimer::timeout, this, &FrmSetComm::ReCommTimer_Timer);
  refresh_.start();
  connect(this, &QDialog::finished, &refresh_, &QTimer::stop);
}

void FrmSetComm::FillDevices() {
  // The list is replaced only when the discovered paths differ from those shown, and the typed
  // text is restored, so a refresh does not wipe what the user is typing.
  const QString typed = deviceBox_->currentText();
  QStringList paths;
  for (const auto& d : model_.Devices()) paths << Q(d.device);
  QStringList shown;
  for (int i = 0; i < deviceBox_->count(); ++i) shown << deviceBox_->itemText(i);
  if (paths != shown) {
    deviceBox_->clear();
    deviceBox_->addItems(paths);
    deviceBox_->setEditText(typed);
  }
}

void FrmSetComm::ShowModel() {
  for (int p = 1; p <= kPortButtonCount; ++p) {
    QRadioButton* b = PortButton(p);
    b->setEnabled(model_.ButtonEnabled(p));
    // Only the selected port is checked here; the exclusive group unchecks the others.
    if (model_.SelectedPort() == p) b->setChecked(true);
  }
  if (model_.UsesDevice()) device_->setChecked(true);
}

void FrmSetComm::ReCommTimer_Timer() {
  model_.Refresh();
  FillDevices();
  // Only the enabled state is refreshed; the selection stays as the user left it.
  for (int p = 1; p <= kPortButtonCount; ++p) PortButton(p)->setEnabled(model_.ButtonEnabled(p));
}

void FrmSetComm::OnOk() {
  // The lists are read again at OK, so the model gets their values even if no activated signal
  // fired.
  model_.SelectHandshaking(handshaking_->currentIndex());
  model_.SelectStopBit(stopBit_->currentIndex());
  // Here the path is passed as it stands, even when it is empty or blank.
  if (device_->isChecked()) model_.SelectDevice(S(deviceBox_->currentText()));
  model_.Ok();
  accept();
}

}  // namespace tq::gui
