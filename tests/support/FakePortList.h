#pragma once
// The system's list of serial ports, as a test sets it; it may change while
// a dialog is open (an adapter plugged in or pulled).
#include <vector>

#include "app/core/PortDialogModel.h"

namespace tq::fakes {

class FakePorts : public PortList {
 public:
  std::vector<SystemPort> ports;
  std::vector<SystemPort> ListSystemPorts() const override { return ports; }
};

}  // namespace tq::fakes
