#pragma once
// radiosim's command line: what radio to be, how to misbehave, and where to
// read and write memory images.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "RadioBench.h"
#include "RadioCore.h"
#include "RadioWire.h"

namespace tq::sim {

// Model block and password: only those given override the memory image.
struct RadioIdentity {
  std::optional<std::string> model;
  std::optional<int> band;
  std::optional<std::string> firmware;
  std::optional<int> optionBits;
  std::optional<std::string> password;
};

// What sets one radio of the bench apart from the others.
struct RadioOverride {
  RadioIdentity identity;      // over the identity every radio has
  std::optional<int> badBlock;  // writes to this block are acknowledged but not kept
};

struct SimOptions {
  RadioIdentity identity;                // every radio
  std::map<int, RadioOverride> radios;  // radio number (1, 2, ...) → what is its own

  std::string memoryFile;  // 8192-byte memory image or 2832-byte main buffer
  std::string dumpFile;    // memory is written here when the program stops
  std::string linkPath;    // a symbolic link to the serial device, removed at exit

  FaultPlan faults;
  WireTiming timing;
  SwapPlan swap;  // radios unplugged and replaced (also on SIGUSR1), pulled and put back (SIGUSR2)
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
void ApplyIdentity(const RadioIdentity& identity, RadioCore& radio);

// Radio n of the bench: the start memory (kMemorySize bytes: the memory file
// or a new radio's), the identity of every radio, its serial number advanced
// by n - 1 (NthSerial), then what the options give radio n alone.
std::unique_ptr<RadioCore> MakeBenchRadio(const SimOptions& options, std::span<const std::uint8_t> memory,
                                          int number);

// Reads a memory image file into the radio: exactly kMemorySize bytes (the
// whole memory) or kMainBufferSize bytes (the programming part only).
bool LoadMemoryFile(const std::string& path, RadioCore& radio, std::string& error);
// Writes the whole memory to a file (through a temporary file and a rename,
// so that a reader never sees half of it).
bool DumpMemoryFile(const std::string& path, const RadioCore& radio, std::string& error);

}  // namespace tq::sim
