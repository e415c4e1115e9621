#pragma once
// Helpers of the platform tests: the Qt application object the adapters need,
// running the event loop until something has happened, and a pseudo-terminal
// pair whose master end plays the radio.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tq::testing_pty {

// Runs the event loop until `done` is true or `timeoutMs` has passed (a safety
// net only: nothing here waits for time to pass). True when `done` became true.
bool RunUntil(const std::function<bool()>& done, int timeoutMs = 10000);
// Handles everything already queued in the event loop, without waiting.
void DrainEvents();

class PtyPair {
 public:
  PtyPair();
  ~PtyPair();
  PtyPair(const PtyPair&) = delete;
  PtyPair& operator=(const PtyPair&) = delete;

  bool Ok() const { return master_ >= 0; }
  const std::string& SlavePath() const { return slavePath_; }
  int MasterFd() const { return master_; }

  // Bytes sent by the "radio" to whoever has the slave end open.
  void Send(const std::vector<std::uint8_t>& bytes);
  // Reads from the master end until `count` bytes have come or `timeoutMs`
  // has passed without them (the safety net). Does not run the event loop.
  std::vector<std::uint8_t> Receive(std::size_t count, int timeoutMs = 5000);
  // The radio end goes away, as a pulled cable.
  void CloseMaster();
  // The device hangs up under whoever has it open while the radio end stays,
  // as a USB adapter that is unplugged: reads give end of file, writes fail.
  // False when the system does not let this process do it.
  bool HangUpDevice();

 private:
  int master_ = -1;
  int keeper_ = -1;  // see HoldDevice
  std::string slavePath_;
};

// Keeps a pseudo-terminal's number taken until it is closed. Qt's serial port
// closes the device before it removes its lock file; were the number free in
// between, another test opening a new pseudo-terminal with the same number at
// that moment would find the device locked. Holding the slave end open until
// the port object is gone closes that window. -1 when it cannot be opened.
int HoldDevice(const std::string& slavePath);
void ReleaseDevice(int& fd);

}  // namespace tq::testing_pty
