/*
 * Shows a frameless splash that loads the start picture for the current language, sizes itself to
 * that picture and centres itself on the primary screen. A single-shot timer or a mouse click
 * calls Elapsed. Elapsed asks the start model whether to go on, then opens the main window and
 * closes the splash.
 */
#include "FrmStart.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QVBoxLayout>

#include "GuiText.h"
#include "app/core/VersionManager.h"

namespace tq::gui {

FrmStart::FrmStart(const std::string& programFolder, int languageNumber, std::function<void()> openMain)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint),
      openMain_(std::move(openMain)),
      picture_(new QLabel(this)) {
  setObjectName("frmStart");
  setAttribute(Qt::WA_DeleteOnClose);
  picture_->setObjectName("Picture1");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(picture_);

  const std::string file = StartPictureFile(languageNumber);
  QPixmap pixmap;
  if (!file.empty()) {
    picturePath_ = Q(JoinPath(programFolder, file));
    // hasPicture_ stays false when no file is named or the load fails, which sends the constructor
    // into the fixed-size branch.
    hasPicture_ = pixmap.load(picturePath_);
  }
  if (hasPicture_) {
    picture_->setPixmap(pixmap);
    setFixedSize(pixmap.size());
  } else {
    // Without its picture the start screen is an empty area of the usual size.
    picturePath_.clear();
    setFixedSize(480, 300);
  }
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());

  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, &FrmStart::Elapsed);
  model_.Load();
  timer_.start(kStartTimerMs);
}

void FrmStart::mousePressEvent(QMouseEvent*) { Elapsed(); }

void FrmStart::Elapsed() {
  timer_.stop();
  // Once the model refuses, the timer is already stopped, so only a later click can try again.
  if (!model_.Elapsed()) return;
  if (openMain_) openMain_();
  close();
}

}  // namespace tq::gui
