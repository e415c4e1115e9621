/*
 * Holds the shared pieces that command entries plug into their OptionSpec and CommandSpec slots:
 * the link options' take functions, the checks of the plain arguments and of -o, and small value
 * and path helpers. Each take or check returns an empty string on success and the one-line usage
 * error otherwise, so a caller stops at the first non-empty result. The data file and CSV checks
 * go through SameFile, which compares real paths rather than spellings.
 */
#include "cli/CommandSupport.h"

#include <cctype>
#include <charconv>
#include <filesystem>

#include "cli/Console.h"
#include "model/DataFile.h"

namespace tq::cli {

namespace {

// Example: "radio.DAT" gives tail ".dat" and base "radio", so it is true; ".dat" and "out/.dat"
// are false because their base is empty or ends in '/'.
bool EndsWithDat(const std::string& name) {
  if (name.size() < 4) return false;
  std::string tail = name.substr(name.size() - 4);
  // Only the four-character tail is lowercased, so any case of ".dat" passes while the base keeps
  // its own spelling.
  for (auto& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // The side file takes the place of the last three characters, so the name
  // needs a real file name in front of ".dat".
  const std::string base = name.substr(0, name.size() - 4);
  return tail == ".dat" && !base.empty() && base.back() != '/';
}

}  // namespace

const std::vector<OptionSpec>& LinkOptions() {
  // A function-local static, so the table is built once on first call and every caller shares the
  // same vector by reference.
  static const std::vector<OptionSpec> options = {
      {.name = "port", .value = "DEV",
       .text = "the serial device (/dev/ttyUSB0), or a number N for the\n"
               "numbered port N (default: the program's port setting)",
       .take = [](Options& o, const std::string& v) -> std::string {
         if (v.empty()) return "--port needs a device or a port number";
         o.port = v;
         return {};
       }},
      {.name = "flow", .value = "N",
       .text = "flow control 0 none, 1 XON/XOFF, 2 RTS/CTS, 3 both\n(default: the program's setting)",
       .take = [](Options& o, const std::string& v) -> std::string {
         int n = 0;
         // The range check is inside ParseInt, so "4", "-1", "1x" and "" all give this message and
         // leave o.flow unchanged.
         if (!ParseInt(v, 0, 3, n)) return "--flow takes 0 (none), 1 (XON/XOFF), 2 (RTS/CTS) or 3 (both)";
         o.flow = n;
         return {};
       }},
      {.name = "stop-bits", .value = "1|2", .text = "stop bits (default: the program's setting)",
       .take = [](Options& o, const std::string& v) -> std::string {
         int n = 0;
         if (!ParseInt(v, 1, 2, n)) return "--stop-bits takes 1 or 2";
         o.stopBits = n;
         return {};
       }},
      {.name = "yes", .shortName = 'y',
       .text = "answer OK to the confirmations and to the band-group\n"
               "question; without it, and without a terminal, they are\n"
               "answered Cancel",
       .take = [](Options& o, const std::string&) { o.yes = true; return std::string(); }},
      {.name = "password", .value = "PW",
       .text = "the radio password (visible to other users in the\n"
               "process list: prefer one of the next two)",
       .take = [](Options& o, const std::string& v) { o.password = v; return std::string(); }},
      {.name = "password-file", .value = "FILE",
       .text = "the radio password, first line of FILE\n"
               "(the environment variable TQ318_PASSWORD works too)\n"
               "On a terminal the tool asks when the radio wants one.",
       .take = [](Options& o, const std::string& v) -> std::string {
         if (v.empty()) return "--password-file needs a file";
         o.passwordFile = v;
         return {};
       }},
      {.name = "retries", .value = "N",
       .text = "how often the failure prompt may start the transfer\n"
               "again before it is cancelled (default 0; on a terminal\n"
               "without --retries the tool asks)",
       .take = [](Options& o, const std::string& v) -> std::string {
         int n = 0;
         if (!ParseInt(v, 0, 1000, n)) return "--retries takes a count from 0 to 1000";
         o.retries = n;
         return {};
       }},
  };
  return options;
}

// `own` is taken by value and returned, so the caller's list is not changed; `more` is copied
// after it, keeping the help order.
std::vector<OptionSpec> Joined(std::vector<OptionSpec> own, const std::vector<OptionSpec>& more) {
  own.insert(own.end(), more.begin(), more.end());
  return own;
}

std::string NoArguments(const std::vector<std::string>& arguments) {
  if (!arguments.empty()) return "unexpected argument " + Quoted(arguments[0]);
  return {};
}

std::string TakeDataFile(Options& o, const std::vector<std::string>& arguments) {
  // Reads the name through o.command, so the command must be set before this check runs.
  if (arguments.empty()) return "'" + o.command->name + "' needs a data file";
  if (arguments.size() > 1) return "unexpected argument " + Quoted(arguments[1]);
  o.file = arguments[0];
  return {};
}

std::string TakeOutput(Options& o, const std::string& v) {
  if (v.empty()) return "-o needs a file";
  o.output = v;
  return {};
}

std::string CheckDataFileOutput(const Options& o) {
  if (o.output.empty()) return "'" + o.command->name + "' needs -o FILE.dat";
  if (!EndsWithDat(o.output)) return "the data file name must end in .dat: " + Quoted(o.output);
  return {};
}

std::string CheckCsvNotDataFile(const Options& o) {
  // Also compared with the side file, so a CSV path that would overwrite the data file's companion
  // is refused too.
  if (SameFile(o.file, o.csvFile) || SameFile(SideFileName(o.file), o.csvFile))
    return "the CSV file and the data file are the same file: '" + PrintableText(o.csvFile) + "'";
  return {};
}

std::string ThisExecutable(const std::string& argv0) {
  std::error_code ec;
  // On Linux this link gives the running binary's absolute path, independent of how the program
  // was started.
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) return self.string();
  // Resolved against the current folder; when argv0 cannot be resolved it is returned as typed.
  const auto canonical = std::filesystem::canonical(argv0, ec);
  return ec ? argv0 : canonical.string();
}

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

bool ParseInt(const std::string& text, int low, int high, int& value) {
  if (text.empty()) return false;
  int v = 0;
  const auto* end = text.data() + text.size();
  const auto r = std::from_chars(text.data(), end, v);
  // from_chars takes no leading '+' or space, r.ptr != end refuses trailing characters, and a
  // value past int's range sets ec. Example: "07" gives 7, while "7 " is refused.
  if (r.ec != std::errc() || r.ptr != end || v < low || v > high) return false;
  value = v;
  return true;
}

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  // equivalent fails when either file does not exist, so the names are then normalized lexically
  // against the real folders.
  if (std::filesystem::equivalent(a, b, ec)) return true;
  const auto na = std::filesystem::weakly_canonical(a, ec);
  const auto nb = std::filesystem::weakly_canonical(b, ec);
  return !ec && na == nb;
}

}  // namespace tq::cli
