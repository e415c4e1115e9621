#include "platform/qt/QtLinkTimers.h"

namespace tq {

QtLinkTimers::QtLinkTimers(QObject* parent) : QObject(parent) {
  for (std::size_t i = 0; i < kCount; ++i) {
    QTimer& t = timers_[i];
    t.setSingleShot(true);
    // The reply timer is 150 ms; a coarse timer may be 5 % late, which is
    // harmless, but a precise one keeps the conversation's pace exact.
    t.setTimerType(Qt::PreciseTimer);
    const auto id = static_cast<LinkTimer>(i);
    connect(&t, &QTimer::timeout, this, [this, id] {
      timers_[Index(id)].stop();  // already inactive (single shot); the handler may restart it
      if (handler_) handler_(id);
    });
  }
}

void QtLinkTimers::Start(LinkTimer timer, int milliseconds) {
  const std::size_t i = Index(timer);
  if (i >= kCount) return;
  timers_[i].start(milliseconds < 0 ? 0 : milliseconds);
}

void QtLinkTimers::Stop(LinkTimer timer) {
  const std::size_t i = Index(timer);
  if (i >= kCount) return;
  timers_[i].stop();
}

bool QtLinkTimers::IsActive(LinkTimer timer) const {
  const std::size_t i = Index(timer);
  return i < kCount && timers_[i].isActive();
}

}  // namespace tq
