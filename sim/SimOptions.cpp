/*
 * Turns radiosim's argument list into SimOptions, builds each bench radio from those options, and
 * moves memory images between files and a RadioCore. ParseSimOptions walks the arguments once,
 * matching each name against the fixed flags, the identity table shared by the all-radios and
 * one-radio forms, and the numeric options, and stops at the first bad one with a message.
 * MakeBenchRadio then layers the start memory, the common identity, the serial number and the
 * radio's own overrides in that order. LoadMemoryFile and DumpMemoryFile stand apart from parsing
 * and report failures through their error string.
 */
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
  // A prefix counts only when digits may follow it: "0x" alone stays base 10, parses the 0, and is
  // refused because the x is left over.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    first += 2;
    base = 16;
  }
  if (first == last) return false;
  long long v = 0;
  // from_chars takes no leading spaces or plus sign and reports values beyond long long as out of
  // range; with end != last, trailing text fails too, so "0x1F" gives 31 but "12 " is refused.
  const auto [end, ec] = std::from_chars(first, last, v, base);
  if (ec != std::errc() || end != last || v < low || v > high) return false;
  value = v;
  return true;
}

bool ParseRate(const std::string& text, double& value) {
  double v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The negated range test also refuses NaN, whose comparisons are all false, while an infinity
  // fails the upper bound; "0.25" passes, "1.5" does not.
  if (ec != std::errc() || end != text.data() + text.size() || !(v >= 0.0 && v <= 1.0)) return false;
  value = v;
  return true;
}

bool PlainText(const std::string& text) {
  // Only printable ASCII, space 0x20 through tilde 0x7E, passes; control characters and every byte
  // above 0x7E, so any UTF-8 multibyte text, are refused.
  for (unsigned char c : text)
    if (c < 0x20 || c > 0x7E) return false;
  return true;
}

// The model block and password options, for every radio (--band) and for
// one radio of the bench (--radio-band): one check for both. Empty when the
// name is none of them; otherwise whether the value was taken, and why not.
struct IdentityOption {
  const char* name;  // without "--" or "--radio-"
  const char* need;  // the reason a bad value gives
  bool (*take)(const std::string& text, RadioIdentity& id);
};

// Each lambda checks first and writes the field only when the value is good, so a refused value
// leaves the identity as it was. Unlike model and firmware, the password check does not refuse an
// empty text.
const IdentityOption kIdentityOptions[] = {
    {"model", "a code of 1 to 7 characters",
     [](const std::string& v, RadioIdentity& id) {
       if (v.empty() || v.size() > kModelCodeLength || !PlainText(v)) return false;
       id.model = v;
       return true;
     }},
    {"band", "a number 0..255",
     [](const std::string& v, RadioIdentity& id) {
       long long n = 0;
       if (!ParseNumber(v, 0, 255, n)) return false;
       id.band = static_cast<int>(n);
       return true;
     }},
    {"firmware", "a version of 1 to 4 characters",
     [](const std::string& v, RadioIdentity& id) {
       if (v.empty() || v.size() > kFirmwareLength || !PlainText(v)) return false;
       id.firmware = v;
       return true;
     }},
    {"options", "bits 0..255",
     [](const std::string& v, RadioIdentity& id) {
       long long n = 0;
       if (!ParseNumber(v, 0, 255, n)) return false;
       id.optionBits = static_cast<int>(n);
       return true;
     }},
    {"password", "a text of up to 4 characters",
     [](const std::string& v, RadioIdentity& id) {
       if (v.size() > kProgramPassword.length || !PlainText(v)) return false;
       id.password = v;
       return true;
     }},
};

// A linear search by exact name; a null result sends the caller on to the next option branch.
const IdentityOption* FindIdentityOption(const std::string& name) {
  for (const auto& o : kIdentityOptions)
    if (name == o.name) return &o;
  return nullptr;
}

// "K=VALUE" for one radio of the bench: K a radio number from 1.
bool SplitRadioValue(const std::string& text, char separator, int& number, std::string& value,
                     bool valueOptional = false) {
  // With no separator, substr(0, npos) takes the whole text as the radio number: "2=MV734G" gives
  // 2 and "MV734G", "3" gives 3 and an empty value only when valueOptional, and "0=X" is refused
  // because radios count from 1.
  const auto at = text.find(separator);
  long long n = 0;
  if (!ParseNumber(text.substr(0, at), 1, std::numeric_limits<int>::max(), n)) return false;
  if (at == std::string::npos && !valueOptional) return false;
  number = static_cast<int>(n);
  value = at == std::string::npos ? std::string() : text.substr(at + 1);
  return true;
}

}  // namespace

std::string UsageLine() {
  return "usage: radiosim [--model CODE] [--band N] [--firmware TEXT] [--options BITS] "
         "[--password TEXT] [--memory FILE] [--echo] [--baud N] [--latency-ms N] "
         "[--drop-every N] [--drop-rate P] [--corrupt-every N] [--resend N] [--garbage-every N] "
         "[--silent-after N] [--seed N] [--dump-on-exit FILE] [--link PATH] [--log] "
         "[--swap-after-write-ms N] [--unplugged-ms N] [--radios N] [--radio-model K=CODE] "
         "[--radio-band K=N] [--radio-firmware K=TEXT] [--radio-options K=BITS] [--radio-password K=TEXT] "
         "[--radio-bad-block K=ADDR] [--pull-during-write K[:BLOCKS]] [--help]";
}

std::string UsageText() {
  // The firmware default and the pull count come from DefaultFirmware and kDefaultPullAfterWrites,
  // so the help text follows those values.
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
         "  --swap-after-write-ms N  unplug a radio N ms after the PC, done with it, polls\n"
         "                      it with bare handshakes: once the radio has answered an\n"
         "                      identification or a block request, a handshake starts\n"
         "                      the time and a block read or write before it is up stops\n"
         "                      it. A write, its verify read and an information read keep\n"
         "                      the radio; a tool waiting for the next radio moves it on.\n"
         "                      SIGUSR1 unplugs it at once.\n"
         "  --unplugged-ms N    silence before the next radio answers (default 1500)\n"
         "  --radios N          radios in all (default 0: no limit); radio n starts from\n"
         "                      the same memory with the serial number advanced by n - 1,\n"
         "                      and with --dump-on-exit FILE its whole memory is also\n"
         "                      written to FILE.n when it leaves the cable and at the end\n"
         "  --radio-model K=CODE, --radio-band K=N, --radio-firmware K=TEXT,\n"
         "  --radio-options K=BITS, --radio-password K=TEXT\n"
         "                      radio K of the bench only: as --model, --band, ...\n"
         "                      (for instance a radio of another band, or one with the\n"
         "                      remote-kill bit 8, among the others)\n"
         "  --radio-bad-block K=ADDR  radio K acknowledges writes to the block at ADDR\n"
         "                      (0x.. allowed) but keeps its old bytes, so that reading it\n"
         "                      back differs\n"
         "  --pull-during-write K[:BLOCKS]  pull radio K once, right after it has taken\n"
         "                      BLOCKS block writes (default " + std::to_string(kDefaultPullAfterWrites) + ", half a\n"
         "                      programming write); after --unplugged-ms the same radio\n"
         "                      answers again, its memory as the cut write left it.\n"
         "                      SIGUSR2 pulls the radio on the cable the same way.\n"
         "Stop with Ctrl+C or SIGTERM.\n";
}

ParsedOptions ParseSimOptions(const std::vector<std::string>& args) {
  ParsedOptions result;
  SimOptions& o = result.options;
  // Returns a copy of the whole result with ok false, so each branch can return fail(...) straight
  // out of the loop at the first bad argument.
  auto fail = [&](const std::string& why) {
    result.ok = false;
    result.error = why;
    return result;
  };
  // Options are taken in order, and a repeated option overwrites what an earlier one set.
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> inline_value;
    // Only names starting with "--" are split, at the first '=': "--radio-model=2=X" becomes the
    // name "--radio-model" and the value "2=X", the same as passing "2=X" as the next argument.
    if (const auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
      inline_value = name.substr(eq + 1);
      name = name.substr(0, eq);
    }
    // Flags refuse an inline value, so "--echo=1" is an error rather than a silent yes.
    auto flag = [&]() {
      if (inline_value) return false;
      return true;
    };
    // Without an inline value the next argument is consumed whatever it looks like, so "--memory
    // --echo" takes "--echo" as the file name.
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
    } else if (const IdentityOption* id = name.rfind("--", 0) == 0 ? FindIdentityOption(name.substr(2)) : nullptr) {
      if (!value(v) || !id->take(v, o.identity)) return fail(name + " needs " + id->need);
    } else if (const IdentityOption* one = name.rfind("--radio-", 0) == 0 ? FindIdentityOption(name.substr(8)) : nullptr) {
      int k = 0;
      std::string text;
      // Indexing o.radios adds an entry for radio k, which the bench check below then holds
      // against --radios.
      if (!value(v) || !SplitRadioValue(v, '=', k, text) || !one->take(text, o.radios[k].identity))
        return fail(name + " needs K=VALUE: a radio number from 1, then " + one->need);
    } else if (name == "--radio-bad-block") {
      int k = 0;
      std::string text;
      // The address must lie within memory and start a block: any multiple of kBlockLength in
      // range passes, and an offset inside a block is refused.
      if (!value(v) || !SplitRadioValue(v, '=', k, text) ||
          !ParseNumber(text, 0, static_cast<long long>(kMemorySize - kBlockLength), n) || n % kBlockLength != 0)
        return fail("--radio-bad-block needs K=ADDR: a radio number from 1, then a block address 0..0x1FF0");
      o.radios[k].badBlock = static_cast<int>(n);
    } else if (name == "--pull-during-write") {
      int k = 0;
      std::string text;
      // A colon makes the count required: "2" takes the default count, "2:5" takes 5, and "2:" is
      // refused because the empty text after the colon does not parse.
      if (!value(v) || !SplitRadioValue(v, ':', k, text, true) ||
          (v.find(':') != std::string::npos && !ParseNumber(text, 1, kIntMax, n)))
        return fail("--pull-during-write needs K or K:BLOCKS: a radio number from 1, then a count from 1");
      o.swap.pullAfterWrites[k] = text.empty() ? kDefaultPullAfterWrites : static_cast<int>(n);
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
      // Kept in microseconds: 250 ms becomes 250,000.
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
      // Also stored in microseconds; 3,600,000 ms, one hour, is the most accepted.
      o.swap.unplugAfterWrite = n * 1000;
    } else if (name == "--unplugged-ms") {
      if (!value(v) || !ParseNumber(v, 0, 3'600'000, n)) return fail("--unplugged-ms needs a number 0..3600000");
      o.swap.unpluggedFor = n * 1000;
    } else if (name == "--radios") {
      if (!value(v) || !ParseNumber(v, 0, kIntMax, n)) return fail("--radios needs a count");
      o.swap.radios = static_cast<int>(n);
    } else if (name == "--seed") {
      // Any 32-bit value, hex allowed, so 0xFFFFFFFF is the largest seed and the cast loses no
      // bits.
      if (!value(v) || !ParseNumber(v, 0, 0xFFFFFFFFLL, n)) return fail("--seed needs a number");
      o.faults.seed = static_cast<std::uint32_t>(n);
    } else {
      // The message quotes the argument as given, inline value included.
      return fail("unknown option: " + args[i]);
    }
  }
  // A radio named beyond the bench would never come.
  if (o.swap.radios > 0) {
    const auto beyond = [&](int k) { return k > o.swap.radios; };
    for (const auto& [k, r] : o.radios)
      if (beyond(k)) return fail("radio " + std::to_string(k) + " is beyond --radios " + std::to_string(o.swap.radios));
    for (const auto& [k, blocks] : o.swap.pullAfterWrites)
      if (beyond(k)) return fail("radio " + std::to_string(k) + " is beyond --radios " + std::to_string(o.swap.radios));
  }
  result.ok = true;
  return result;
}

void ApplyIdentity(const RadioIdentity& identity, RadioCore& radio) {
  // Only fields given are written; band and option bits were checked to 0..255, so the narrowing
  // to uint8_t keeps their values.
  if (identity.model) radio.SetModelCode(*identity.model);
  if (identity.band) radio.SetBandCode(static_cast<std::uint8_t>(*identity.band));
  if (identity.firmware) radio.SetFirmware(*identity.firmware);
  if (identity.optionBits) radio.SetOptionBits(static_cast<std::uint8_t>(*identity.optionBits));
  if (identity.password) radio.SetPassword(*identity.password);
}

std::unique_ptr<RadioCore> MakeBenchRadio(const SimOptions& options, std::span<const std::uint8_t> memory,
                                          int number) {
  // The shared fault plan is copied so that one radio's bad block does not reach the others.
  FaultPlan faults = options.faults;
  const auto own = options.radios.find(number);
  if (own != options.radios.end() && own->second.badBlock) faults.badBlock = *own->second.badBlock;
  auto radio = std::make_unique<RadioCore>(faults);
  // Memory comes first, then the identity every radio has, then the serial number, advanced only
  // from radio 2 on, and the radio's own identity last, so it wins over the common one.
  radio->LoadMemory(memory);
  ApplyIdentity(options.identity, *radio);
  if (number > 1) radio->SetText(kSerialNumber, NthSerial(radio->Text(kSerialNumber), number));
  if (own != options.radios.end()) ApplyIdentity(own->second.identity, *radio);
  return radio;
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
  // A file shorter than the buffer sets eofbit and failbit, which is expected here, so only
  // badbit, a real read error, refuses it; gcount then gives the bytes actually read.
  if (in.bad()) {
    error = path + ": cannot be read";
    return false;
  }
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  // Exactly one of two sizes is taken; a read of kMemorySize + 1 bytes means the file is longer
  // than any image, and the message then gives no count.
  if (bytes.size() == kMemorySize) return radio.LoadMemory(bytes);
  if (bytes.size() == kMainBufferSize) return radio.LoadMainBuffer(bytes);
  error = path + ": " + (bytes.size() > kMemorySize ? "more than 8192" : std::to_string(bytes.size())) +
          " bytes; a memory image has 8192 bytes (whole memory) or 2832 bytes (0x0000..0x0B0F)";
  return false;
}

bool DumpMemoryFile(const std::string& path, const RadioCore& radio, std::string& error) {
  // Writing beside the target and renaming means an existing FILE is replaced only after the new
  // image is complete; a failure leaves the old FILE as it was.
  const std::string temp = path + ".part";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    const auto memory = radio.Memory();
    out.write(reinterpret_cast<const char*>(memory.data()), static_cast<std::streamsize>(memory.size()));
    // Closing flushes the stream, so a write error that shows only at flush is still caught by the
    // test below, and the temporary is removed.
    out.close();
    if (!out) {
      std::remove(temp.c_str());
      error = path + ": cannot be written";
      return false;
    }
  }
  // On POSIX, std::rename replaces an existing target in one step; if it fails, the temporary is
  // removed as well.
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    error = path + ": cannot be written";
    return false;
  }
  return true;
}

}  // namespace tq::sim
