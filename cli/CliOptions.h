#pragma once
// The command line of tq318: one command word, its options and its files,
// parsed by the table of commands (CommandTable.h). Options may stand before
// or after the command word and the files; both "--opt value" and
// "--opt=value" are accepted, short options take their value as "-o FILE" or
// "-oFILE", and "--" ends the options. An option that the command does not
// take is a usage error, like an unknown one.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cli/BatchRequest.h"
#include "cli/FleetRequest.h"
#include "cli/CommandTable.h"
#include "cli/DealerRequest.h"
#include "cli/PrintRequest.h"
#include "cli/SafeWriteRequest.h"
#include "cli/VersionText.h"

namespace tq::cli {

// Exit status of the tool.
inline constexpr int kExitOk = 0;
inline constexpr int kExitTransfer = 1;  // the radio transfer failed, was refused or cancelled
inline constexpr int kExitUsage = 2;     // a usage error, or a file that cannot be read or written

enum class Language { FromLocale, English, Chinese };

struct Options {
  const CommandSpec* command = nullptr;  // nullptr: none given (yet)
  bool help = false;
  bool version = false;
  bool quiet = false;
  Language language = Language::FromLocale;

  // Whether the command is the one of that name.
  bool Is(const std::string& name) const { return command != nullptr && command->name == name; }

  std::string file;    // the data file of write, verify, show, edit, set, batch, print, import, export
  std::string output;  // -o: the data file read and new write, the report of print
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
  bool itemAwaitsValue = false;  // while parsing: the last --item has no --value yet
  bool offsetDisplay = false;  // edit --offset-display: the transmit column is an offset

  std::string testData;        // read, write --test-data: the factory test-data record (.ted)
  SafeWriteRequest safeWrite;  // write: --no-backup, --backup-dir, --preview, --verify
  FleetRequest fleet;          // write --each and the per-radio options

  BatchRequest batch;          // batch: its items and range
  PrintRequest print;          // print: the sections and the paper
  DealerRequest dealer;        // dealer: the action and the fields

  // import and export: the CSV channel list, import's first channel and --replace.
  std::string csvFile;

  // export-config, import-config and diff: the text, import's --into, diff's second side.
  std::string configFile;
  std::string into;
  std::string otherFile;
  int start = 1;
  bool replace = false;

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

// Parses the arguments after the program name by the commands given.
ParseResult ParseCommandLine(const std::vector<std::string>& args, const std::vector<const CommandSpec*>& commands);
// The same by every command of tq318 (cli/commands/CommandList.cpp).
ParseResult ParseArguments(const std::vector<std::string>& args);

// The language chosen by the locale variables: the first set (not empty) of
// LC_ALL, LC_MESSAGES and LANG, Chinese when it starts with "zh".
Language LanguageFromLocale(const char* lcAll, const char* lcMessages, const char* lang);
// The language of the options: --lang, else the locale's.
Language ChosenLanguage(const Options& options);

// Help texts: the tool's overview (of every command of tq318), and one command's.
std::string ToolHelp(const std::vector<const CommandSpec*>& commands);
std::string ToolHelp();
std::string CommandHelp(const CommandSpec& command);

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
