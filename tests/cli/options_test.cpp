// The command line of tq318: what is accepted, what each option sets, and
// the one-line errors of everything else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/CliOptions.h"
#include "model/FieldCatalogue.h"
#include "support/TempDir.h"

namespace tq::cli {
namespace {

using Args = std::vector<std::string>;

// Every test goes through this one helper, so the argument list never holds the program's name:
// its first element is the command or a leading option.
ParseResult Parse(const Args& args) { return ParseArguments(args); }

// Three spellings must give the same result: a value in the next argument, a value after '=', and
// a short option with its value attached (-oa.dat). The third list also puts --port before the
// command, so options are accepted on either side of it.
TEST(CliOptions, ReadTakesPortOutputAndRawInEitherSpelling) {
  for (const Args& args : {
           Args{"read", "--port", "/dev/ttyUSB0", "-o", "a.dat", "--raw", "a.bin"},
           Args{"read", "--port=/dev/ttyUSB0", "--output=a.dat", "--raw=a.bin"},
           Args{"--port", "/dev/ttyUSB0", "read", "-oa.dat", "--raw", "a.bin"},
       }) {
    // ASSERT stops this test at the first list the parser refuses and prints the parser's own
    // error, so the field checks below never read a failed parse.
    const ParseResult r = Parse(args);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.options.Is("read"));
    EXPECT_EQ(r.options.port, "/dev/ttyUSB0");
    EXPECT_EQ(r.options.output, "a.dat");
    EXPECT_EQ(r.options.raw, "a.bin");
  }
}

TEST(CliOptions, EveryOptionLandsInItsField) {
  // One write command line mixes both value spellings with the flags -y and -q. --lang zh is
  // mapped to Language::Chinese.
  const ParseResult w = Parse({"write", "x.dat", "--port", "3", "-y", "--password-file", "pw", "--retries", "2",
                               "--flow", "2", "--stop-bits=2", "-q", "--lang", "zh"});
  ASSERT_TRUE(w.ok) << w.error;
  EXPECT_TRUE(w.options.Is("write"));
  EXPECT_EQ(w.options.file, "x.dat");
  EXPECT_EQ(w.options.port, "3");
  EXPECT_TRUE(w.options.yes);
  EXPECT_EQ(w.options.passwordFile, "pw");
  // --password-file only records the path. The password stays unset until ResolvePassword reads
  // the file, as the password test below shows.
  EXPECT_FALSE(w.options.password.has_value());
  EXPECT_EQ(w.options.retries, 2);
  EXPECT_EQ(w.options.flow, 2);
  EXPECT_EQ(w.options.stopBits, 2);
  EXPECT_TRUE(w.options.quiet);
  EXPECT_EQ(w.options.language, Language::Chinese);

  // The band is a single argument that contains spaces, and the parser keeps it verbatim.
  const ParseResult n = Parse({"new", "--model", "TQ-318", "--band", "136 - 174 MHz", "-o", "n.dat", "--initialise"});
  ASSERT_TRUE(n.ok) << n.error;
  EXPECT_EQ(n.options.model, "TQ-318");
  EXPECT_EQ(n.options.band, "136 - 174 MHz");
  EXPECT_TRUE(n.options.initialise);

  // Flags before the data file and after it land in the same way, so the file's position among the
  // options does not matter.
  const ParseResult s = Parse({"show", "--json", "--offset", "s.dat", "--lang=en"});
  ASSERT_TRUE(s.ok) << s.error;
  EXPECT_TRUE(s.options.json);
  EXPECT_TRUE(s.options.offsetColumn);
  EXPECT_EQ(s.options.language, Language::English);

  // An empty password is still a password given.
  const ParseResult p = Parse({"info", "--password="});
  ASSERT_TRUE(p.ok) << p.error;
  // An empty optional and an empty string are different here: "--password=" yields a present but
  // empty password, while the write case above leaves it unset.
  EXPECT_EQ(p.options.password, std::string());
}

TEST(CliOptions, EditTakesItemValuePairsInOrder) {
  // Each --value pairs with the nearest --item before it. The pairs keep command-line order, item
  // 1 may repeat, an empty "" is a valid value, and --offset-display between the pairs does not
  // break the pairing.
  const ParseResult r = Parse({"edit", "a.dat", "--channel", "5", "--item", "1", "--value", "435.1", "--item=4",
                               "--value=12", "--offset-display", "--item", "1", "--value", ""});
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_TRUE(r.options.Is("edit"));
  EXPECT_EQ(r.options.file, "a.dat");
  EXPECT_EQ(r.options.channel, 5);
  EXPECT_TRUE(r.options.offsetDisplay);
  const std::vector<std::pair<int, std::string>> expected = {{1, "435.1"}, {4, "12"}, {1, ""}};
  EXPECT_EQ(r.options.items, expected);
}

TEST(CliOptions, SetTakesNameValuePairsInOrderAndAList) {
  // Words after the file that contain '=' become assignments in order. --list takes the next word
  // as its name, so the bare "ResetInhibit" is the list name while the later "ResetInhibit=on" is
  // still an assignment.
  const ParseResult r = Parse({"set", "a.dat", "Settings.Dtmf.Stun=A1", "--list", "ResetInhibit", "ResetInhibit=on"});
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_TRUE(r.options.Is("set"));
  EXPECT_EQ(r.options.file, "a.dat");
  EXPECT_EQ(r.options.assignments, (std::vector<std::string>{"Settings.Dtmf.Stun=A1", "ResetInhibit=on"}));
  EXPECT_EQ(r.options.listName, "ResetInhibit");
}

TEST(CliOptions, DoubleDashEndsTheOptions) {
  // After "--" every argument is positional: "--json" becomes the file name and the json flag
  // stays false.
  const ParseResult r = Parse({"show", "--", "--json"});
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.options.file, "--json");
  EXPECT_FALSE(r.options.json);

  // A lone "-" after "--" is also kept as the file name.
  const ParseResult dash = Parse({"show", "--", "-"});
  ASSERT_TRUE(dash.ok) << dash.error;
  EXPECT_EQ(dash.options.file, "-");
}

TEST(CliOptions, HelpAndVersionNeedNothingElse) {
  // Help and version succeed without the file, port or output that the commands otherwise require.
  // Both "help CMD" and "CMD --help" record which command was named, so that command's help can be
  // printed.
  for (const Args& args : {Args{"--help"}, Args{"-h"}, Args{"help"}, Args{"read", "--help"}, Args{"help", "write"},
                           Args{"--version"}, Args{"-V"}, Args{"new", "-h"}}) {
    const ParseResult r = Parse(args);
    // args[0] is printed to tell apart the case that failed.
    EXPECT_TRUE(r.ok) << args[0] << ": " << r.error;
    EXPECT_TRUE(r.options.help || r.options.version);
  }
  EXPECT_TRUE(Parse({"help", "write"}).options.Is("write"));
  EXPECT_TRUE(Parse({"read", "--help"}).options.Is("read"));
}

// Describes one refused command line. error only needs to appear somewhere in the parser's
// message, while a non-empty hint must equal the parser's hint exactly.
struct Refused {
  Args args;
  std::string error;  // a part of the one-line error
  // When this is empty the hint is not checked, so a case only states its hint when that hint is
  // what the case tests.
  std::string hint;
};

TEST(CliOptions, UsageErrorsSayWhatAndWhere) {
  // Unknown commands, and a missing command, get the general hint. Errors found after a known
  // command point to that command's own help. batch, print and dealer keep their own wording, e.g.
  // "option '--all' takes no value" where other commands say "'--json' takes no value".
  const std::vector<Refused> cases = {
      {{}, "no command given", "Try 'tq318 --help'."},
      {{"frobnicate"}, "unknown command 'frobnicate'", "Try 'tq318 --help'."},
      {{"read", "--bogus"}, "unknown option '--bogus'", "Try 'tq318 read --help'."},
      {{"read", "-x"}, "unknown option '-x'", "Try 'tq318 read --help'."},
      {{"show", "a.dat", "--port", "x"}, "'--port' does not apply to 'show'", "Try 'tq318 show --help'."},
      {{"read", "--port"}, "'--port' needs a value", "Try 'tq318 read --help'."},
      {{"read", "--port", "x"}, "needs -o FILE.dat", ""},
      {{"read", "--port", "x", "-o", "a.txt"}, "must end in .dat", ""},
      {{"read", "-o", ".dat"}, "must end in .dat", ""},
      {{"write", "--port", "x"}, "'write' needs a data file", ""},
      {{"show", "a.dat", "b.dat"}, "unexpected argument 'b.dat'", ""},
      {{"ports", "extra"}, "unexpected argument 'extra'", ""},
      {{"write", "a.dat", "--retries", "x"}, "--retries takes a count", ""},
      {{"write", "a.dat", "--retries", "-1"}, "--retries takes a count", ""},
      {{"write", "a.dat", "--flow", "4"}, "--flow takes", ""},
      {{"write", "a.dat", "--stop-bits", "3"}, "--stop-bits takes 1 or 2", ""},
      {{"show", "a.dat", "--lang", "fr"}, "--lang takes 'en' or 'zh'", ""},
      {{"show", "a.dat", "--json=yes"}, "'--json' takes no value", ""},
      {{"show", "a.dat", "-qv"}, "unknown option '-qv'", ""},
      {{"new", "-o", "n.dat", "--band", "0"}, "'new' needs --model", ""},
      {{"new", "-o", "n.dat", "--model", "MV734"}, "'new' needs --band", ""},
      {{"read", "-o", "a.dat", "--raw", "a.dat"}, "same file", ""},
      {{"edit", "a.dat", "--item", "1", "--value", "435"}, "'edit' needs --channel N", ""},
      {{"edit", "a.dat", "--channel", "3"}, "needs at least one --item", ""},
      {{"edit", "a.dat", "--channel", "129", "--item", "1", "--value", "435"}, "--channel takes", ""},
      {{"edit", "a.dat", "--channel", "3", "--value", "435"}, "--value needs an --item before it", ""},
      {{"edit", "a.dat", "--channel", "3", "--item", "1", "--item", "4"}, "needs its --value", ""},
      {{"edit", "a.dat", "--channel", "3", "--item", "4"}, "--item 4 has no --value", ""},
      {{"edit", "a.dat", "--channel", "3", "--item", "x", "--value", "1"}, "--item takes", ""},
      {{"show", "a.dat", "--channel", "3"}, "'--channel' does not apply to 'show'", ""},
      {{"set", "a.dat"}, "'set' needs NAME=VALUE or --list NAME", ""},
      {{"set", "a.dat", "=5"}, "'=5' is not NAME=VALUE", ""},
      {{"show", "a.dat", "--list", "ResetInhibit"}, "'--list' does not apply to 'show'", ""},
      {{"help", "frobnicate"}, "unknown command 'frobnicate'", "Try 'tq318 --help'."},
      // batch, print and dealer word the errors of their options as they always have.
      {{"batch", "a.dat", "--port=x"}, "unknown option '--port=x'", "Try 'tq318 batch --help'."},
      {{"batch", "a.dat", "--bogus=1"}, "unknown option '--bogus=1'", ""},
      {{"batch", "a.dat", "--all=1"}, "option '--all' takes no value", ""},
      {{"batch", "a.dat", "--rx"}, "option '--rx' needs a value", ""},
      {{"print", "a.dat", "-o", "r.pdf", "--port", "x"}, "unknown option '--port' for 'print'",
       "Try 'tq318 print --help'."},
      {{"print", "a.dat", "-o", "r.pdf", "-xyz"}, "unknown option '-xyz' for 'print'", ""},
      {{"print", "a.dat", "-o"}, "-o needs a value", ""},
      {{"print", "a.dat", "-o", "r.pdf", "--details=1"}, "--details takes no value", ""},
      {{"dealer", "read", "--port"}, "--port needs a value", "Try 'tq318 dealer --help'."},
      {{"dealer", "read", "--port", "x", "-V"}, "unknown option '-V'", ""},
      {{"dealer", "read", "--port", "x", "--colour=red"}, "unknown option '--colour'", ""},
      {{"dealer", "read", "--port", "x", "--lang", "fr"}, "--lang takes en or zh", ""},
      // Their options are unknown to the other commands, and theirs know no other's.
      {{"read", "--answer"}, "unknown option '--answer'", "Try 'tq318 read --help'."},
      {{"show", "a.dat", "--all"}, "unknown option '--all'", ""},
      {{"batch", "--band"}, "unknown option '--band'", ""},
      {{"dealer", "--band"}, "unknown option '--band'", ""},
      {{"print", "--answer"}, "unknown option '--answer' for 'print'", ""},
      {{"print", "a.dat", "-o=r.pdf"}, "unknown option '-o=r.pdf' for 'print'", ""},
      // dealer names the first thing wrong from the left; print checks -o before the values.
      {{"dealer", "a.dat", "--bogus=1"}, "unknown dealer command 'a.dat' (read, write or batch)", ""},
      {{"dealer", "read", "x", "--count", "0"}, "unexpected argument 'x'", ""},
      {{"print", "a.dat", "--paper", "b5"}, "'print' needs -o REPORT.pdf", ""},
      {{"print", "a.dat", "-o", "r.pdf", "--sections", "x", "--paper", "b5"},
       "unknown section 'x' (sections: channels, options, dtmf, keys, scan, alert, message, info)", ""},
      {{"print", "a.dat", "-o", "r.pdf", "--paper", "b5", "--sections", "x"}, "--paper takes 'a4' or 'letter', not 'b5'",
       ""},
  };
  // Each case must be refused with a message that contains the expected part and stays on one
  // line; when a hint is given it must match exactly.
  for (const Refused& c : cases) {
    const ParseResult r = Parse(c.args);
    std::string joined;
    // The arguments are joined with trailing spaces only to label a failure in the test output.
    for (const auto& a : c.args) joined += a + " ";
    EXPECT_FALSE(r.ok) << joined;
    EXPECT_NE(r.error.find(c.error), std::string::npos) << joined << "-> " << r.error;
    // A newline in the error would break the one-line rule that every usage error keeps.
    EXPECT_EQ(r.error.find('\n'), std::string::npos) << joined;
    if (!c.hint.empty()) {
      EXPECT_EQ(r.hint, c.hint) << joined;
    }
  }
}

TEST(CliOptions, LocaleChoosesTheLanguageByTheFirstVariableSet) {
  // LanguageFromLocale takes LC_ALL, LC_MESSAGES and LANG in that order, with null meaning unset.
  // The first variable that is set decides: "C" in LC_ALL gives English even though LANG is zh_CN.
  // An empty LC_ALL is passed over to the next variable. Each zh_ value here gives Chinese, and
  // when none is set the result is English.
  struct Case {
    const char* all;
    const char* messages;
    const char* lang;
    Language expected;
  };
  const Case cases[] = {
      {nullptr, nullptr, "zh_CN.UTF-8", Language::Chinese},
      {nullptr, nullptr, "en_US.UTF-8", Language::English},
      {nullptr, nullptr, nullptr, Language::English},
      {"C", nullptr, "zh_CN.UTF-8", Language::English},      // LC_ALL wins
      {"", "zh_TW", "en_US", Language::Chinese},              // an empty LC_ALL counts as unset
      {nullptr, "en_GB", "zh_CN", Language::English},         // LC_MESSAGES before LANG
      {"zh_HK.UTF-8", "en_US", "en_US", Language::Chinese},
  };
  // A null variable is printed as "-" so that a failing case can still be read.
  for (const Case& c : cases)
    EXPECT_EQ(LanguageFromLocale(c.all, c.messages, c.lang), c.expected)
        << (c.all ? c.all : "-") << " " << (c.messages ? c.messages : "-") << " " << (c.lang ? c.lang : "-");
}

// The order of precedence is the --password option, then --password-file, then the environment
// value passed as the second argument. With none of them, no password is set.
TEST(CliOptions, PasswordComesFromOptionThenFileThenEnvironment) {
  fakes::TempDir dir;
  // Only the first line of the file counts, and its CR LF ending is dropped, so the password read
  // back is "s3cr".
  const std::string file = dir.Write("pw.txt", "s3cr\r\nsecond line\n");

  Options o;
  // With a null environment value and no option or file set, the result has no password at all.
  EXPECT_FALSE(ResolvePassword(o, nullptr).password.has_value());
  EXPECT_EQ(ResolvePassword(o, "env1").password, "env1");

  o.passwordFile = file;
  // A password file wins over the environment value.
  EXPECT_EQ(ResolvePassword(o, "env1").password, "s3cr");

  o.password = "opt";
  // An explicit --password wins over both the file and the environment.
  EXPECT_EQ(ResolvePassword(o, "env1").password, "opt");

  Options missing;
  missing.passwordFile = dir / "none.txt";
  // A file that cannot be read is an error, even though an environment value is available: there
  // is no fallback to the environment.
  const PasswordSource bad = ResolvePassword(missing, "env1");
  EXPECT_FALSE(bad.ok);
  // The error names the file that could not be read.
  EXPECT_NE(bad.error.find("none.txt"), std::string::npos);
}

TEST(CliOptions, APlainNumberIsANumberedPort) {
  // A string of digits is a numbered port and leaves devicePath empty; anything else is kept whole
  // as devicePath with number 0.
  EXPECT_EQ(ParsePort("3").number, 3);
  EXPECT_EQ(ParsePort("3").devicePath, "");
  EXPECT_EQ(ParsePort("/dev/ttyUSB0").number, 0);
  EXPECT_EQ(ParsePort("/dev/ttyUSB0").devicePath, "/dev/ttyUSB0");
  // "0" is not taken as a port number: it stays a device path.
  EXPECT_EQ(ParsePort("0").devicePath, "0");
  // "COM3" is not split into a prefix and a number; the whole string is kept as the device path.
  EXPECT_EQ(ParsePort("COM3").devicePath, "COM3");
}

TEST(CliOptions, EveryCommandHasItsHelp) {
  // Commands() lists every command spec, and each one's help must contain its usage line "tq318
  // NAME".
  for (const CommandSpec* c : Commands()) {
    const std::string h = CommandHelp(*c);
    EXPECT_NE(h.find("tq318 " + c->name), std::string::npos) << c->name;
  }
  // The password's visibility in the process list is said where the options are.
  const std::string read = CommandHelp(*Parse({"read", "--help"}).options.command);
  EXPECT_NE(read.find("process list"), std::string::npos);
  // The read help must also name the TQ318_PASSWORD variable and --password-file, the two ways to
  // avoid putting the password on the command line.
  EXPECT_NE(read.find("TQ318_PASSWORD"), std::string::npos);
  EXPECT_NE(read.find("--password-file"), std::string::npos);
}

// The edit help states each channel item's values as the catalogue accepts
// them: the busy lock takes 0..3 (batch channel settings offer all four).
TEST(CliOptions, EditHelpStatesTheCatalogueRanges) {
  const std::string h = CommandHelp(*Parse({"edit", "--help"}).options.command);
  // This line is checked as a fixed literal, on top of the catalogue-driven check below.
  EXPECT_NE(h.find("11 busy lock (0..3)"), std::string::npos) << h;
  // Each entry pairs an item constant with the label that starts its line in the edit help.
  const struct {
    int item;
    const char* label;
  } cases[] = {{kItemTxPower, "6 power ("},   {kItemChSpace, "9 spacing ("},
               {kItemPttId, "10 PTT ID ("},   {kItemBusyLock, "11 busy lock ("}};
  for (const auto& c : cases) {
    // The accepted range comes from the field catalogue, so the help must follow it if the
    // catalogue changes.
    const fields::Values& v = fields::ChannelItemField(c.item)->values;
    // For example, a field with Min 0 and Max 3 gives "0..3)", and the help must then contain "11
    // busy lock (0..3)".
    const std::string range = std::to_string(v.Min()) + ".." + std::to_string(v.Max()) + ")";
    EXPECT_NE(h.find(c.label + range), std::string::npos) << c.label << range;
  }
}

}  // namespace
}  // namespace tq::cli
