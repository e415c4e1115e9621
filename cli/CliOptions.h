#pragma once
// The command line of tq318: one command word, its options and its file.
// Options may stand before or after the command word and the file; both
// "--opt value" and "--opt=value" are accepted, short options take their
// value as "-o FILE" or "-oFILE", and "--" ends the options. An option that
// the command does not take is a usage error, like an unknown one.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tq::cli {

// Exit status of the tool.
inline constexpr int kExitOk = 0;
inline constexpr int kExitTransfer = 1;  // the radio transfer failed, was refused or cancelled
inline constexpr int kExitUsage = 2;     // a usage error, or a file that cannot be read or written

// Dealer is run by its own parser (cli/DealerOptions.h) before ParseArguments.
enum class Command { None, Read, Write, Verify, Info, Show, New, Ports, Edit, Batch, Dealer, Import, Export,
                     Set, Print, ExportConfig, ImportConfig, Diff };

// The command word of a command, and the command of a word (None when unknown).
const char* CommandName(Command command);
Command CommandOf(const std::string& word);

enum class Language { FromLocale, English, Chinese };

struct Options {
  Command command = Command::None;
  bool help = false;
  bool version = false;
  bool quiet = false;
  Language language = Language::FromLocale;

  std::string file;    // the data file of write, verify and show
  std::string output;  // -o: the data file read and new write
  std::string raw;     // read --raw: the radio bytes as well

  // The link: a device path, or a port number ("3" is the numbered port 3).
  std::string port;
  std::optional<int> flow;      // --flow 0..3 (none, XON/XOFF, RTS/CTS, both)
  std::optional<int> stopBits;  // --stop-bits 1|2
  bool yes = false;
  std::optional<std::string> password;
  std::string passwordFile;
  std::optional<int> retries;   // how often the failure prompt may restart a transfer

  bool json = false;           // show, info: JSON instead of text
  bool offsetColumn = false;   // show: the transmit column as the offset

  std::string model;           // new --model: code or displayed name
  std::string band;            // new --band: code or band text
  bool initialise = false;     // new --initialise: all default channels

  int channel = 0;             // edit --channel: 1..128
  // edit: (--item K, --value V) pairs in the order given.
  std::vector<std::pair<int, std::string>> items;
  bool offsetDisplay = false;  // edit --offset-display: the transmit column is an offset

  std::string testData;        // read, write --test-data: the factory test-data record (.ted)

  std::vector<std::string> batchArgs;  // batch: its whole command line (cli/BatchCommand.h)
  std::vector<std::string> printArgs;  // print: its whole command line (cli/PrintCommand.h)

  // import and export: the CSV channel list, import's first channel and --replace.
  std::string csvFile;
  int start = 1;
  bool replace = false;

  // export-config, import-config and diff: the text, import's --into, diff's second side.
  std::string configFile;
  std::string into;
  std::string otherFile;

  // set: NAME=VALUE arguments in the order given, and --list NAME.
  std::vector<std::string> assignments;
  std::string listName;
};

struct ParseResult {
  bool ok = false;
  Options options;
  std::string error;  // one line: what is wrong
  std::string hint;   // one line: where to look ("Try 'tq318 read --help'.")
};

// Parses the arguments after the program name.
ParseResult ParseArguments(const std::vector<std::string>& args);

// The language chosen by the locale variables: the first set (not empty) of
// LC_ALL, LC_MESSAGES and LANG, Chinese when it starts with "zh".
Language LanguageFromLocale(const char* lcAll, const char* lcMessages, const char* lang);

// Help texts: the tool's overview, and one command's.
std::string ToolHelp();
std::string CommandHelp(Command command);
std::string VersionText();

// Where the password comes from, in this order: --password, --password-file
// (its first line), the environment variable TQ318_PASSWORD. Empty optional
// when none is given. False (with an error) when the file cannot be read.
struct PasswordSource {
  bool ok = true;
  std::optional<std::string> password;
  std::string error;
};
PasswordSource ResolvePassword(const Options& options, const char* environmentValue);

// A port argument: a plain number N (1..255) means the numbered port N.
struct PortChoice {
  int number = 0;           // > 0: the numbered port
  std::string devicePath;   // otherwise the device
};
PortChoice ParsePort(const std::string& text);

}  // namespace tq::cli
