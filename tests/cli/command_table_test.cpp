// The table of commands itself: what the parser, the help, the manual page
// and the completion rely on when they are made from it.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "cli/CliOptions.h"

namespace tq::cli {
namespace {

TEST(CommandTable, EveryEntryIsComplete) {
  std::set<std::string> names;
  for (const CommandSpec* c : Commands()) {
    EXPECT_TRUE(names.insert(c->name).second) << c->name << " is listed twice";
    EXPECT_FALSE(c->summary.empty()) << c->name;
    EXPECT_EQ(c->help.rfind("Usage: tq318 " + c->name, 0), 0u) << c->name;
    EXPECT_TRUE(c->check) << c->name;
    EXPECT_TRUE(c->run) << c->name;
    std::set<std::string> spellings;
    for (const OptionSpec* o : c->AllOptions()) {
      EXPECT_TRUE(o->take) << c->name << " --" << o->name;
      EXPECT_TRUE(spellings.insert("--" + o->name).second) << c->name << " takes --" << o->name << " twice";
      if (o->shortName != 0) {
        EXPECT_TRUE(spellings.insert(std::string("-") + o->shortName).second) << c->name << " -" << o->shortName;
      }
    }
  }
}

// Before the command word is known, an option's spelling alone decides
// whether the next argument is its value.
TEST(CommandTable, AnOptionTakesAValueForEveryCommandOrForNone) {
  std::map<std::string, bool> valued;
  std::map<char, std::string> shortNames;
  for (const CommandSpec* c : Commands()) {
    for (const OptionSpec* o : c->AllOptions()) {
      const auto [it, added] = valued.emplace(o->name, o->TakesValue());
      EXPECT_EQ(it->second, o->TakesValue()) << c->name << " --" << o->name;
      if (o->shortName == 0) continue;
      const auto [s, fresh] = shortNames.emplace(o->shortName, o->name);
      EXPECT_EQ(s->second, o->name) << c->name << " -" << o->shortName;
    }
  }
}

// Every option is named in its command's help, in a row of its own or in
// another's; the overview names every command.
TEST(CommandTable, TheHelpNamesEveryOption) {
  const std::string overview = ToolHelp();
  for (const CommandSpec* c : Commands()) {
    EXPECT_NE(overview.find("\n  " + c->name + " "), std::string::npos) << c->name;
    const std::string help = CommandHelp(*c);
    for (const OptionSpec* o : c->AllOptions()) {
      if (o->name == "version") continue;  // named in the overview
      EXPECT_NE(help.find("--" + o->name), std::string::npos) << c->name << " --" << o->name;
      if (o->TakesValue() && o->hasRow && o->row.empty()) {
        EXPECT_NE(help.find("--" + o->name + " " + o->value), std::string::npos) << c->name << " --" << o->name;
      }
    }
  }
}

}  // namespace
}  // namespace tq::cli
