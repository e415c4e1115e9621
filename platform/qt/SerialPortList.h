#pragma once
// The serial ports the system offers, for the port dialogs, and the one
// mapping between a numbered port (COM1, COM2, ...) and the device behind it.
#include <string>
#include <string_view>
#include <vector>

namespace tq {

// The device of numbered port n (n >= 1): on Linux and other Unix systems
// /dev/ttyS<n-1> (COM1 is /dev/ttyS0), on Windows "COM<n>". Empty for n < 1.
std::string DevicePathForPort(int portNumber);

// The port number a device stands for (the inverse of DevicePathForPort);
// a bare device name ("ttyS3", "COM4") is accepted too. 0 when the device is
// not a numbered port (a USB adapter such as /dev/ttyUSB0, a pseudo-terminal).
int PortNumberForDevice(std::string_view device);

// The port numbers of the given devices, ascending and without repeats;
// devices that are not numbered ports are left out.
std::vector<int> PortNumbersOf(const std::vector<std::string>& devices);

// The port numbers the system currently lists (ListSystemPorts). Numbers
// above 16 are included; the dialogs ignore what they cannot offer.
std::vector<int> ListSystemPorts();

// Every serial device the system lists, numbered or not, so that a dialog can
// offer USB cables by path.
struct SerialDeviceInfo {
  std::string path;         // "/dev/ttyUSB0", "COM3"
  std::string name;         // "ttyUSB0", "COM3"
  std::string description;  // what the system says about it; may be empty
  int portNumber = 0;       // PortNumberForDevice(path)
};
std::vector<SerialDeviceInfo> ListSerialDevices();

}  // namespace tq
