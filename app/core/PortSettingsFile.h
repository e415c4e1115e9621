#pragma once
// The port parameters in mysetup.ini, section "language": "comPort",
// "Handshaking", "StopBit", and "comDevice" for a device by path. The one
// place that reads or writes them.
#include <string>

#include "model/PortSettings.h"

namespace tq {

// Missing keys give port 1, no flow control, one stop bit, no device path.
PortSettings ReadPortSettings(const std::string& mysetupPath);
// All four keys, as decimal text (the device path as it is).
void WritePortSettings(const std::string& mysetupPath, const PortSettings& settings);

}  // namespace tq
