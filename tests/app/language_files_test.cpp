// The shipped language files: every text the program looks up must be there,
// in both languages, in the section its key range selects.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/core/LanguageTexts.h"
#include "support/TempDir.h"

namespace tq {
namespace {

namespace fs = std::filesystem;

const std::string kSourceDir = TQ_SOURCE_DIR;

struct LanguageFile {
  const char* name;
  std::string path;
};

std::vector<LanguageFile> ShippedFiles() {
  return {{"english", kSourceDir + "/dist/program/language/english.ini"},
          {"chinese", kSourceDir + "/dist/program/language/chinese.ini"}};
}

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Every key the windows, pages, messages and the printed report use, as
// inclusive ranges. Lists built from a base key plus a position are listed
// with every position the page can use.
struct KeyRange {
  int first;
  int last;
};

constexpr KeyRange kProgramKeys[] = {
    // Msg: messages, standard buttons, transfer captions, version messages.
    {9001, 9033},
    {9060, 9065},
    // Reasons beside message 9003.
    {9080, 9084},
    // The radio-information read's progress caption; a cancelled write.
    {9120, 9121},
    // Menu: File, Model, Edit, Program, Settings, View, Window, Help, channel edit.
    {10000, 10006},
    {10100, 10101},
    {10200, 10212},
    {10220, 10221},  // Undo and Redo
    {10300, 10303},
    {10400, 10403},
    {10500, 10503},
    {10600, 10602},
    {10700, 10702},
    {10800, 10808},
    // ToolBar tool tips.
    {11000, 11016},
    {11020, 11021},
    // Main: title, tree nodes, status bar, caption.
    {12000, 12013},
    {12050, 12050},  // the test data dialog's note on byte 15
    // Model information.
    {13000, 13002},
    // Channel table.
    {14001, 14023},
    {14050, 14050},
    {14100, 14100},
    // Channel editor (PTT ID is printed as 15036 + value).
    {15000, 15022},
    {15029, 15046},
    {15050, 15051},
    {15060, 15060},
    {15100, 15100},
    // Optional features: labels 16001 + i, checks 16020 + j, items.
    {16000, 16012},
    {16020, 16025},
    {16036, 16036},
    {16040, 16048},
    {16300, 16301},
    // DTMF.
    {18000, 18000},
    {18002, 18009},
    {18011, 18011},
    {18014, 18019},
    {18022, 18022},
    {18030, 18030},
    {18040, 18040},
    {18043, 18045},
    // Embedded message, radio information, port, language and password dialogs, about.
    {20000, 20000},
    {21000, 21016},
    {22000, 22002},
    {22010, 22013},
    {23000, 23003},
    {23100, 23101},
    {23105, 23105},  // a wrong access code
    {24000, 24005},
    // Keys: captions and the 23 key functions 25040 + f.
    {25000, 25006},
    {25040, 25062},
    // Scan.
    {26000, 26010},
    {26030, 26035},
    // Alert: labels 27001 + i (i = 0..10), items.
    {27000, 27011},
    {27030, 27038},
    // Channel clipboard dialogs: habits 28006 + i.
    {28000, 28011},
    // The question before an insert pushes a channel out, and the status line.
    {28020, 28022},
    // Batch editor, print list dialog and report header.
    {29000, 29013},
    {29016, 29030},
    {29040, 29046},
    {29050, 29060},
    {29099, 29099},
    {29200, 29200},
    {29210, 29212},
    {29220, 29223},
    {29230, 29230},
    {29250, 29257},
    {29270, 29270},
};

std::vector<int> ProgramKeys() {
  std::vector<int> keys;
  for (const auto& r : kProgramKeys)
    for (int k = r.first; k <= r.last; ++k) keys.push_back(k);
  return keys;
}

std::string MissingKeys(const std::string& path, const std::vector<int>& keys) {
  const LanguageTexts texts(path);
  std::string missing;
  for (int key : keys)
    if (texts.Text(key).empty()) missing += " " + std::to_string(key);
  return missing;
}

TEST(LanguageFiles, DefineEveryKeyOfTheProgram) {
  const auto keys = ProgramKeys();
  for (const auto& file : ShippedFiles()) {
    ASSERT_TRUE(fs::exists(file.path)) << file.path;
    EXPECT_EQ(MissingKeys(file.path, keys), "") << file.name << " lacks these keys";
  }
}

// Keys written as the first argument of Text(...), Show(...), ShowKey(...)
// or Ask(...) anywhere in the program's sources.
std::set<int> KeysUsedInSources() {
  static const std::regex kCall(R"(\b(?:Text|Show|ShowKey|Ask)\s*\(\s*([0-9]{4,5})\b)");
  static const char* kDirs[] = {"app",      "model",   "link",  "channels", "features",
                                "factory",  "print",   "setuptool", "platform", "cli"};
  std::set<int> keys;
  for (const char* dir : kDirs) {
    const fs::path root = fs::path(kSourceDir) / dir;
    std::error_code ec;
    if (!fs::is_directory(root, ec)) continue;
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      if (!it->is_regular_file(ec)) continue;
      const auto ext = it->path().extension().string();
      if (ext != ".h" && ext != ".cpp") continue;
      const std::string text = ReadWhole(it->path().string());
      for (std::sregex_iterator m(text.begin(), text.end(), kCall), end; m != end; ++m) {
        const int key = std::stoi((*m)[1].str());
        if (key >= 9000 && key <= 29999) keys.insert(key);
      }
    }
  }
  return keys;
}

TEST(LanguageFiles, DefineEveryKeyTheSourcesLookUp) {
  const auto used = KeysUsedInSources();
  ASSERT_FALSE(used.empty()) << "the source scan found no text lookups at all";
  const std::vector<int> keys(used.begin(), used.end());
  for (const auto& file : ShippedFiles())
    EXPECT_EQ(MissingKeys(file.path, keys), "") << file.name << " lacks keys used in the code";
}

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates).
bool IsUtf8(const std::string& s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    int extra;
    unsigned min;
    unsigned cp;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1, min = 0x80, cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2, min = 0x800, cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3, min = 0x10000, cp = c & 0x07;
    } else {
      return false;
    }
    if (i + extra >= s.size()) return false;
    for (int k = 1; k <= extra; ++k) {
      const auto d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

TEST(LanguageFiles, Utf8Check) {
  EXPECT_TRUE(IsUtf8("Off"));
  EXPECT_TRUE(IsUtf8("\xE5\x85\xB3"));       // 关
  EXPECT_FALSE(IsUtf8("\xE5\x85"));          // cut in the middle of a character
  EXPECT_FALSE(IsUtf8("\xB9\xD8"));          // the same word in a legacy code page
  EXPECT_FALSE(IsUtf8("\xC0\xAF"));          // overlong "/"
  EXPECT_FALSE(IsUtf8("\xED\xA0\x80"));      // surrogate half
}

// The entries of a language file: key -> (section, value); duplicates and
// lines that are neither sections, entries, comments nor blank are reported.
struct ParsedFile {
  std::map<int, std::pair<std::string, std::string>> entries;
  std::vector<std::string> problems;
};

std::string Trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

ParsedFile Parse(const std::string& content) {
  ParsedFile parsed;
  std::istringstream in(content);
  std::string line, section;
  std::set<std::string> sections;
  while (std::getline(in, line)) {
    const std::string t = Trimmed(line);
    if (t.empty() || t[0] == ';') continue;
    if (t.front() == '[' && t.back() == ']') {
      section = t.substr(1, t.size() - 2);
      if (!sections.insert(section).second) parsed.problems.push_back("section twice: " + t);
      continue;
    }
    const auto eq = t.find('=');
    const std::string name = eq == std::string::npos ? t : Trimmed(t.substr(0, eq));
    if (eq == std::string::npos || name.empty() ||
        name.find_first_not_of("0123456789") != std::string::npos || name.size() > 5) {
      parsed.problems.push_back("not a key line: " + t);
      continue;
    }
    const int key = std::stoi(name);
    if (!parsed.entries.emplace(key, std::make_pair(section, Trimmed(t.substr(eq + 1)))).second)
      parsed.problems.push_back("key twice: " + name);
  }
  return parsed;
}

TEST(LanguageFiles, AreWellFormedAndDefineTheSameKeys) {
  std::vector<std::set<int>> keySets;
  for (const auto& file : ShippedFiles()) {
    SCOPED_TRACE(file.name);
    const std::string content = ReadWhole(file.path);
    ASSERT_FALSE(content.empty());
    EXPECT_TRUE(IsUtf8(content));
    EXPECT_NE(content.rfind("\xEF\xBB\xBF", 0), 0u) << "starts with a byte-order mark";

    const ParsedFile parsed = Parse(content);
    EXPECT_EQ(parsed.problems, std::vector<std::string>{});
    std::set<int> keys;
    for (const auto& [key, where] : parsed.entries) {
      const auto& [section, value] = where;
      keys.insert(key);
      // A key in another section than its range selects is never found.
      EXPECT_EQ(section, SectionOfKey(key)) << "key " << key;
      EXPECT_FALSE(value.empty()) << "key " << key;
      // Longer values are cut when read, possibly inside a character.
      EXPECT_LE(value.size(), 254u) << "key " << key;
    }
    keySets.push_back(keys);
  }
  ASSERT_EQ(keySets.size(), 2u);
  std::string onlyFirst, onlySecond;
  for (int k : keySets[0])
    if (!keySets[1].count(k)) onlyFirst += " " + std::to_string(k);
  for (int k : keySets[1])
    if (!keySets[0].count(k)) onlySecond += " " + std::to_string(k);
  EXPECT_EQ(onlyFirst, "") << "only in english.ini";
  EXPECT_EQ(onlySecond, "") << "only in chinese.ini";
}

// The key page turns a chosen list text back into a function number by
// comparing texts, so two functions with the same name would be confused.
TEST(LanguageFiles, KeyFunctionNamesAreDistinct) {
  for (const auto& file : ShippedFiles()) {
    const LanguageTexts texts(file.path);
    std::map<std::string, int> seen;
    for (int f = 0; f <= 22; ++f) {
      const auto [it, fresh] = seen.emplace(texts.Text(25040 + f), f);
      EXPECT_TRUE(fresh) << file.name << ": functions " << it->second << " and " << f
                         << " are both called " << it->first;
    }
  }
}

// --- The lookup rules, on a small file written here. ---

// The same key names stand in several sections; only the section that the
// key's range selects may answer.
std::string LookupFile(const fakes::TempDir& dir) {
  return dir.Write("lookup.ini",
                   "[OTHER]\n8999=other\n9000=wrong: other\n"
                   "[Msg]\n8999=wrong: msg\n9000=msg\n9001=   padded value\t  \n"
                   "10000=wrong: msg\n30000=wrong: msg\n9002=" + std::string(300, 'x') + "\n"
                   "[Menu]\n10000=menu\n"
                   "[CHBatch]\n29999=batch\n30000=wrong: batch\n"
                   "[Others]\n30000=others\n29999=wrong: others\n");
}

TEST(LanguageLookup, ChoosesTheSectionByKeyRange) {
  fakes::TempDir dir;
  const LanguageTexts texts(LookupFile(dir));
  EXPECT_EQ(texts.Text(8999), "other");
  EXPECT_EQ(texts.Text(9000), "msg");
  EXPECT_EQ(texts.Text(10000), "menu");
  EXPECT_EQ(texts.Text(29999), "batch");
  EXPECT_EQ(texts.Text(30000), "others");
}

TEST(LanguageLookup, TrimsCutsAndFallsBackToEmpty) {
  fakes::TempDir dir;
  const LanguageTexts texts(LookupFile(dir));
  EXPECT_EQ(texts.Text(9001), "padded value");
  EXPECT_EQ(texts.Text(9002), std::string(254, 'x'));
  EXPECT_EQ(texts.Text(9003), "");
  EXPECT_EQ(LanguageTexts(dir / "missing.ini").Text(9000), "");
}

}  // namespace
}  // namespace tq
