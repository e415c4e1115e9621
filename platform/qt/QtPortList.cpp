/*
 * Turns each device from ListSerialDevices into a SystemPort of name, path and port number, in
 * listed order.
 */
#include "QtPortList.h"

#include "SerialPortList.h"

namespace tq {

std::vector<SystemPort> QtPortList::ListSystemPorts() const {
  std::vector<SystemPort> ports;
  for (const auto& d : ListSerialDevices()) ports.push_back(SystemPort{d.name, d.path, d.portNumber});
  return ports;
}

}  // namespace tq
