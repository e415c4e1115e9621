#pragma once
// The system's serial ports for the port dialog.
#include "app/core/PortDialogModel.h"

namespace tq {

class QtPortList : public PortList {
 public:
  std::vector<SystemPort> ListSystemPorts() const override;
};

}  // namespace tq
