#pragma once
// The port parameters of the programming cable: held for the whole run, saved
// under the section "language" of mysetup.ini (app/core/PortSettingsFile.h),
// and handed as they are to the serial port at the start of every transfer.
#include <string>

namespace tq {

struct PortSettings {
  // The numbered port (1 for COM1; on Linux COM n is /dev/ttyS(n-1)).
  int comPort = 1;
  // Flow control: 0 none, 1 XON/XOFF, 2 RTS/CTS, 3 RTS/CTS and XON/XOFF.
  int handshaking = 0;
  // Stop bits, 1 or 2. The line is always 9600 baud, no parity, 8 data bits.
  int stopBit = 1;
  // A serial device by path ("/dev/ttyUSB0"); when not empty it is used
  // instead of comPort.
  std::string devicePath;

  bool operator==(const PortSettings&) const = default;
};

inline constexpr int kLineBaudRate = 9600;
inline constexpr int kLineDataBits = 8;

}  // namespace tq
