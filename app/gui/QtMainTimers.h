#pragma once
// The main window's one-shot timers (new document, channel-edit command, the
// write start and the read completion) on Qt single-shot timers. An expired
// timer is stopped before its handler runs.
#include <QObject>
#include <QTimer>
#include <array>
#include <functional>

#include "app/core/MainWindowModel.h"

namespace tq::gui {

class QtMainTimers : public QObject, public MainTimers {
  Q_OBJECT

 public:
  explicit QtMainTimers(QObject* parent = nullptr);
  void SetHandler(std::function<void(MainTimer)> handler) { handler_ = std::move(handler); }
  void Start(MainTimer timer, int milliseconds) override;
  void Stop(MainTimer timer) override;
  bool IsActive(MainTimer timer) const;

 private:
  std::array<QTimer, 4> timers_;  // one per MainTimer
  std::function<void(MainTimer)> handler_;
};

}  // namespace tq::gui
