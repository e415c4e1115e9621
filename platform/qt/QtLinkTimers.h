#pragma once
// The link's one-shot timer (WaitTimer) on a Qt timer of the event loop. An
// expired timer is stopped before the handler (wired to ModComm::OnTimer)
// hears of it.
#include <QObject>
#include <QTimer>
#include <array>
#include <functional>

#include "link/LinkPorts.h"

namespace tq {

class QtLinkTimers : public QObject, public Timers {
  Q_OBJECT

 public:
  explicit QtLinkTimers(QObject* parent = nullptr);

  void SetHandler(std::function<void(LinkTimer)> handler) { handler_ = std::move(handler); }

  // Starting a running timer restarts it.
  void Start(LinkTimer timer, int milliseconds) override;
  void Stop(LinkTimer timer) override;
  bool IsActive(LinkTimer timer) const;

 private:
  static constexpr std::size_t kCount = 1;  // one per LinkTimer
  static std::size_t Index(LinkTimer timer) { return static_cast<std::size_t>(timer); }

  std::array<QTimer, kCount> timers_;
  std::function<void(LinkTimer)> handler_;
};

}  // namespace tq
