/*
 * Maps between numbered ports and device names, and lists the system's serial devices through
 * QSerialPortInfo. DevicePathForPort and PortNumberForDevice are inverses over the numbered
 * devices, with the index offset chosen per platform. PortNumbersOf and ListSerialDevices both
 * number devices through PortNumberForDevice, so every dialog sees one mapping.
 */
#include "platform/qt/SerialPortList.h"

#include <QSerialPortInfo>
#include <algorithm>
#include <charconv>

namespace tq {

namespace {

#ifdef _WIN32
constexpr std::string_view kNumberedDevice = "COM";
constexpr std::string_view kNumberedName = "COM";
constexpr int kFirstDeviceIndex = 1;  // COM1
#else
constexpr std::string_view kNumberedDevice = "/dev/ttyS";
constexpr std::string_view kNumberedName = "ttyS";
constexpr int kFirstDeviceIndex = 0;  // /dev/ttyS0 is COM1
#endif

// The decimal number that makes up all of `digits`; -1 otherwise.
int WholeNumber(std::string_view digits) {
  // More than six digits is refused before parsing, which keeps the value inside int; from_chars
  // must then use up every character.
  if (digits.empty() || digits.size() > 6) return -1;
  int value = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size()) return -1;
  return value;
}

}  // namespace

std::string DevicePathForPort(int portNumber) {
  if (portNumber < 1) return {};
  // On Linux port 3 gives /dev/ttyS2 (3 - 1 + 0); on Windows it gives COM3.
  return std::string(kNumberedDevice) + std::to_string(portNumber - 1 + kFirstDeviceIndex);
}

int PortNumberForDevice(std::string_view device) {
#ifdef _WIN32
  if (device.starts_with("\\\\.\\")) device.remove_prefix(4);  // \\.\COM10
#endif
  std::string_view rest;
  // The full device prefix is tried before the bare name, so "/dev/ttyS4" loses its whole path
  // while "ttyS4" takes the second branch.
  if (device.starts_with(kNumberedDevice)) {
    rest = device.substr(kNumberedDevice.size());
  } else if (device.starts_with(kNumberedName)) {
    rest = device.substr(kNumberedName.size());
  } else {
    return 0;
  }
  // Only plain digits: "ttyS1a" or "ttyS+1" is no numbered port.
  if (!std::all_of(rest.begin(), rest.end(), [](char c) { return c >= '0' && c <= '9'; })) return 0;
  const int index = WholeNumber(rest);
  // On Windows "COM0" has index 0, below the first index, so it is no port. On Linux "ttyS0" gives
  // 0 - 0 + 1 = 1.
  if (index < kFirstDeviceIndex) return 0;
  return index - kFirstDeviceIndex + 1;
}

std::vector<int> PortNumbersOf(const std::vector<std::string>& devices) {
  std::vector<int> numbers;
  for (const std::string& device : devices) {
    const int n = PortNumberForDevice(device);
    if (n > 0) numbers.push_back(n);
  }
  std::sort(numbers.begin(), numbers.end());
  // After sorting, repeats are dropped, so "/dev/ttyS0" and "ttyS0" add 1 only once.
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  return numbers;
}

std::vector<int> ListSystemPorts() {
  std::vector<std::string> devices;
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
    devices.push_back(info.systemLocation().toStdString());
  }
  return PortNumbersOf(devices);
}

std::vector<SerialDeviceInfo> ListSerialDevices() {
  std::vector<SerialDeviceInfo> result;
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
    SerialDeviceInfo d;
    d.path = info.systemLocation().toStdString();
    d.name = info.portName().toStdString();
    d.description = info.description().toStdString();
    d.portNumber = PortNumberForDevice(d.path);
    result.push_back(std::move(d));
  }
  std::sort(result.begin(), result.end(), [](const SerialDeviceInfo& a, const SerialDeviceInfo& b) {
    // Unnumbered devices such as USB adapters come after every numbered one. Among themselves, and
    // between equal numbers, they are ordered by path.
    if ((a.portNumber == 0) != (b.portNumber == 0)) return a.portNumber != 0;  // numbered first
    if (a.portNumber != b.portNumber) return a.portNumber < b.portNumber;
    return a.path < b.path;
  });
  return result;
}

}  // namespace tq
