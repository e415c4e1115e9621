#pragma once
// radiosim's command line: what radio to be, how to misbehave, and where to
// read and write memory images.
#include <optional>
#include <string>
#include <vector>

#include "RadioBench.h"
#include "RadioCore.h"
#include "RadioWire.h"

namespace tq::sim {

struct SimOptions {
  // Model block and password: only those given override the memory image.
  std::optional<std::string> model;
  std::optional<int> band;
  std::optional<std::string> firmware;
  std::optional<int> optionBits;
  std::optional<std::string> password;

  std::string memoryFile;  // 8192-byte memory image or 2832-byte main buffer
  std::string dumpFile;    // memory is written here when the program stops
  std::string linkPath;    // a symbolic link to the serial device, removed at exit

  FaultPlan faults;
  WireTiming timing;
  SwapPlan swap;  // radios unplugged and replaced (also on SIGUSR1)
  bool log = false;
  bool help = false;
};

struct ParsedOptions {
  bool ok = false;
  SimOptions options;
  std::string error;  // why the command line was refused
};

// The arguments after the program name.
ParsedOptions ParseSimOptions(const std::vector<std::string>& args);

// One line for error messages, and the full list for --help.
std::string UsageLine();
std::string UsageText();

// Writes the given model block fields and password into the radio.
void ApplyIdentity(const SimOptions& options, RadioCore& radio);

// Reads a memory image file into the radio: exactly kMemorySize bytes (the
// whole memory) or kMainBufferSize bytes (the programming part only).
bool LoadMemoryFile(const std::string& path, RadioCore& radio, std::string& error);
// Writes the whole memory to a file (through a temporary file and a rename,
// so that a reader never sees half of it).
bool DumpMemoryFile(const std::string& path, const RadioCore& radio, std::string& error);

}  // namespace tq::sim
