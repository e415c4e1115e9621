#pragma once
// The start screen: the start picture of the current language for two
// seconds or until it is clicked; then the main window opens.
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "app/core/StartScreenModel.h"

namespace tq::gui {

class FrmStart : public QWidget {
  Q_OBJECT

 public:
  // openMain: loads the main window (called once).
  FrmStart(const std::string& programFolder, int languageNumber, std::function<void()> openMain);

  // The picture file shown (empty when none could be loaded).
  const QString& PicturePath() const { return picturePath_; }
  bool HasPicture() const { return hasPicture_; }
  bool TimerEnabled() const { return timer_.isActive(); }
  // The start timer's tick or a click on the picture.
  void Elapsed();

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  StartScreenModel model_;
  std::function<void()> openMain_;
  QLabel* picture_;
  QTimer timer_;
  QString picturePath_;
  bool hasPicture_ = false;
};

}  // namespace tq::gui
