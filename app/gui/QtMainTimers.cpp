#include "QtMainTimers.h"

namespace tq::gui {

QtMainTimers::QtMainTimers(QObject* parent) : QObject(parent) {
  for (std::size_t i = 0; i < timers_.size(); ++i) {
    timers_[i].setSingleShot(true);
    const auto which = static_cast<MainTimer>(i);
    // The pauses around a transfer keep their length to the millisecond, as
    // they did beside the reply timer.
    if (which == MainTimer::WaitSaveDataTimer || which == MainTimer::ReadOKTimer)
      timers_[i].setTimerType(Qt::PreciseTimer);
    connect(&timers_[i], &QTimer::timeout, this, [this, which] {
      timers_[static_cast<std::size_t>(which)].stop();
      if (handler_) handler_(which);
    });
  }
}

void QtMainTimers::Start(MainTimer timer, int milliseconds) {
  timers_[static_cast<std::size_t>(timer)].start(milliseconds);
}

void QtMainTimers::Stop(MainTimer timer) { timers_[static_cast<std::size_t>(timer)].stop(); }

bool QtMainTimers::IsActive(MainTimer timer) const {
  return timers_[static_cast<std::size_t>(timer)].isActive();
}

}  // namespace tq::gui
