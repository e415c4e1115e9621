#include "SimOptions.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <limits>

namespace tq::sim {
namespace {

// A whole number in decimal, or in hexadecimal after "0x".
bool ParseNumber(const std::string& text, long long low, long long high, long long& value) {
  const char* first = text.data();
  const char* last = text.data() + text.size();
  int base = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    first += 2;
    base = 16;
  }
  if (first == last) return false;
  long long v = 0;
  const auto [end, ec] = std::from_chars(first, last, v, base);
  if (ec != std::errc() || end != last || v < low || v > high) return false;
  value = v;
  return true;
}

bool ParseRate(const std::string& text, double& value) {
  double v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || !(v >= 0.0 && v <= 1.0)) return false;
  value = v;
  return true;
}

bool PlainText(const std::string& text) {
  for (unsigned char c : text)
    if (c < 0x20 || c > 0x7E) return false;
  return true;
}

}  // namespace

std::string UsageLine() {
  return "usage: radiosim [--model CODE] [--band N] [--firmware TEXT] [--options BITS] "
         "[--password TEXT] [--memory FILE] [--echo] [--baud N] [--latency-ms N] "
         "[--drop-every N] [--drop-rate P] [--corrupt-every N] [--resend N] [--garbage-every N] "
         "[--silent-after N] [--seed N] [--dump-on-exit FILE] [--link PATH] [--log] "
         "[--swap-after-write-ms N] [--unplugged-ms N] [--radios N] [--help]";
}

std::string UsageText() {
  return UsageLine() +
         "\n\n"
         "Simulates a radio on a pseudo-terminal. The first line printed is the serial device.\n"
         "\n"
         "Radio:\n"
         "  --model CODE        model code, up to 7 characters (default MV734G)\n"
         "  --band N            band code 0..255 (default 0)\n"
         "  --firmware TEXT     firmware version, up to 4 characters (default " +
         DefaultFirmware() +
         ")\n"
         "  --options BITS      option bits 0..255, decimal or 0x..: 1 DTMF, 2 scrambler,\n"
         "                      4 remote stun, 8 remote kill, 16 factory (default 3)\n"
         "  --password TEXT     programming password, up to 4 characters (default none)\n"
         "  --memory FILE       start from a memory image: 8192 bytes (whole memory) or\n"
         "                      2832 bytes (0x0000..0x0B0F); the options above still apply\n"
         "  --dump-on-exit FILE write the 8192-byte memory to FILE when stopped\n"
         "Line:\n"
         "  --echo              the cable returns every byte the PC sends\n"
         "  --baud N            pace bytes at N baud, ten bits a byte (default 0: unpaced)\n"
         "  --latency-ms N      wait N ms after a request before replying (default 0)\n"
         "  --link PATH         make PATH a symbolic link to the serial device\n"
         "Faults:\n"
         "  --drop-every N      lose every Nth reply\n"
         "  --drop-rate P       lose each reply with probability P (0..1)\n"
         "  --corrupt-every N   wrong checksum on every Nth block read reply\n"
         "  --resend N          answer every block write with 0x0A N times first\n"
         "  --garbage-every N   send 1..4 stray bytes before every Nth reply\n"
         "  --silent-after N    after N block requests, answer nothing more\n"
         "  --seed N            seed for --drop-rate and stray bytes (default 1)\n"
         "  --log               trace requests and replies on standard error\n"
         "Bench (one radio after another on the same cable):\n"
         "  --swap-after-write-ms N  unplug the radio N ms after the last block written\n"
         "                      to it; SIGUSR1 unplugs it at once\n"
         "  --unplugged-ms N    silence before the next radio answers (default 1500)\n"
         "  --radios N          radios in all (default 0: no limit); radio n answers\n"
         "                      with the serial number advanced by n - 1, and with\n"
         "                      --dump-on-exit FILE each radio is also dumped to FILE.n\n"
         "Stop with Ctrl+C or SIGTERM.\n";
}

ParsedOptions ParseSimOptions(const std::vector<std::string>& args) {
  ParsedOptions result;
  SimOptions& o = result.options;
  auto fail = [&](const std::string& why) {
    result.ok = false;
    result.error = why;
    return result;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> inline_value;
    if (const auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
      inline_value = name.substr(eq + 1);
      name = name.substr(0, eq);
    }
    auto flag = [&]() {
      if (inline_value) return false;
      return true;
    };
    auto value = [&](std::string& out) {
      if (inline_value) {
        out = *inline_value;
        return true;
      }
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    long long n = 0;
    const long long kIntMax = std::numeric_limits<int>::max();

    if (name == "--help" || name == "-h") {
      if (!flag()) return fail(name + " takes no value");
      o.help = true;
    } else if (name == "--echo") {
      if (!flag()) return fail(name + " takes no value");
      o.timing.echo = true;
    } else if (name == "--log") {
      if (!flag()) return fail(name + " takes no value");
      o.log = true;
    } else if (name == "--model") {
      if (!value(v) || v.empty() || v.size() > kModelCodeLength || !PlainText(v))
        return fail("--model needs a code of 1 to 7 characters");
      o.model = v;
    } else if (name == "--band") {
      if (!value(v) || !ParseNumber(v, 0, 255, n)) return fail("--band needs a number 0..255");
      o.band = static_cast<int>(n);
    } else if (name == "--firmware") {
      if (!value(v) || v.empty() || v.size() > kFirmwareLength || !PlainText(v))
        return fail("--firmware needs a version of 1 to 4 characters");
      o.firmware = v;
    } else if (name == "--options") {
      if (!value(v) || !ParseNumber(v, 0, 255, n)) return fail("--options needs bits 0..255");
      o.optionBits = static_cast<int>(n);
    } else if (name == "--password") {
      if (!value(v) || v.size() > kProgramPassword.length || !PlainText(v))
        return fail("--password needs a text of up to 4 characters");
      o.password = v;
    } else if (name == "--memory") {
      if (!value(v) || v.empty()) return fail("--memory needs a file");
      o.memoryFile = v;
    } else if (name == "--dump-on-exit") {
      if (!value(v) || v.empty()) return fail("--dump-on-exit needs a file");
      o.dumpFile = v;
    } else if (name == "--link") {
      if (!value(v) || v.empty()) return fail("--link needs a path");
      o.linkPath = v;
    } else if (name == "--baud") {
      if (!value(v) || !ParseNumber(v, 0, 4'000'000, n)) return fail("--baud needs a number 0..4000000");
      o.timing.baud = static_cast<int>(n);
    } else if (name == "--latency-ms") {
      if (!value(v) || !ParseNumber(v, 0, 60'000, n)) return fail("--latency-ms needs a number 0..60000");
      o.timing.latency = n * 1000;
    } else if (name == "--drop-every") {
      if (!value(v) || !ParseNumber(v, 0, kIntMax, n)) return fail("--drop-every needs a count");
      o.faults.dropEvery = static_cast<int>(n);
    } else if (name == "--drop-rate") {
      if (!value(v) || !ParseRate(v, o.faults.dropRate)) return fail("--drop-rate needs a number 0..1");
    } else if (name == "--corrupt-every") {
      if (!value(v) || !ParseNumber(v, 0, kIntMax, n)) return fail("--corrupt-every needs a count");
      o.faults.corruptEvery = static_cast<int>(n);
    } else if (name == "--resend") {
      if (!value(v) || !ParseNumber(v, 0, kIntMax, n)) return fail("--resend needs a count");
      o.faults.resendCount = static_cast<int>(n);
    } else if (name == "--garbage-every") {
      if (!value(v) || !ParseNumber(v, 0, kIntMax, n)) return fail("--garbage-every needs a count");
      o.faults.garbageEvery = static_cast<int>(n);
    } else if (name == "--silent-after") {
      if (!value(v) || !ParseNumber(v, 0, kIntMax, n)) return fail("--silent-after needs a count");
      o.faults.silentAfter = static_cast<int>(n);
    } else if (name == "--swap-after-write-ms") {
      if (!value(v) || !ParseNumber(v, 0, 3'600'000, n)) return fail("--swap-after-write-ms needs a number 0..3600000");
      o.swap.unplugAfterWrite = n * 1000;
    } else if (name == "--unplugged-ms") {
      if (!value(v) || !ParseNumber(v, 0, 3'600'000, n)) return fail("--unplugged-ms needs a number 0..3600000");
      o.swap.unpluggedFor = n * 1000;
    } else if (name == "--radios") {
      if (!value(v) || !ParseNumber(v, 0, kIntMax, n)) return fail("--radios needs a count");
      o.swap.radios = static_cast<int>(n);
    } else if (name == "--seed") {
      if (!value(v) || !ParseNumber(v, 0, 0xFFFFFFFFLL, n)) return fail("--seed needs a number");
      o.faults.seed = static_cast<std::uint32_t>(n);
    } else {
      return fail("unknown option: " + args[i]);
    }
  }
  result.ok = true;
  return result;
}

void ApplyIdentity(const SimOptions& options, RadioCore& radio) {
  if (options.model) radio.SetModelCode(*options.model);
  if (options.band) radio.SetBandCode(static_cast<std::uint8_t>(*options.band));
  if (options.firmware) radio.SetFirmware(*options.firmware);
  if (options.optionBits) radio.SetOptionBits(static_cast<std::uint8_t>(*options.optionBits));
  if (options.password) radio.SetPassword(*options.password);
}

bool LoadMemoryFile(const std::string& path, RadioCore& radio, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be opened";
    return false;
  }
  // One byte more than the largest size we take tells a longer file apart.
  std::vector<std::uint8_t> bytes(kMemorySize + 1);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (in.bad()) {
    error = path + ": cannot be read";
    return false;
  }
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  if (bytes.size() == kMemorySize) return radio.LoadMemory(bytes);
  if (bytes.size() == kMainBufferSize) return radio.LoadMainBuffer(bytes);
  error = path + ": " + (bytes.size() > kMemorySize ? "more than 8192" : std::to_string(bytes.size())) +
          " bytes; a memory image has 8192 bytes (whole memory) or 2832 bytes (0x0000..0x0B0F)";
  return false;
}

bool DumpMemoryFile(const std::string& path, const RadioCore& radio, std::string& error) {
  const std::string temp = path + ".part";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    const auto memory = radio.Memory();
    out.write(reinterpret_cast<const char*>(memory.data()), static_cast<std::streamsize>(memory.size()));
    out.close();
    if (!out) {
      std::remove(temp.c_str());
      error = path + ": cannot be written";
      return false;
    }
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    error = path + ": cannot be written";
    return false;
  }
  return true;
}

}  // namespace tq::sim
