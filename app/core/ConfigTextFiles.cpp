/*
 * Reads, writes and compares configurations held as YAML text or as data files. ReadConfigText
 * classifies the path with std::filesystem and reads at most the text limit; TextReadWhy and
 * CannotRead turn its problem into a reason in the user's language. LoadConfigFile branches on the
 * extension: data files go through OpenDataFile, texts through config::ImportText against a base
 * that supplies absent values. Import and compare build that base from the document's working
 * image and side. Parsing always uses the English texts, cached per program folder.
 */
#include "app/core/ConfigTextFiles.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>

#include "app/core/AppSettings.h"
#include "app/core/LanguageTexts.h"
#include "model/DataFile.h"
#include "model/YamlTree.h"

namespace tq {

namespace {

// Bundles doc.working and doc.workingSide into the one Config that export, the import base and the
// diff all take.
config::Config Working(const Document& doc) { return config::Config{doc.working, doc.workingSide}; }

bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

std::string FileName(const std::string& path) {
  const auto slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool IsConfigText(const std::string& path) {
  std::string lower = path;
  // Lower-casing first lets ".YAML" or ".Yml" count as text too.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return EndsWith(lower, ".yaml") || EndsWith(lower, ".yml");
}

TextRead ReadConfigText(const std::string& path, std::string& text) {
  namespace fs = std::filesystem;
  TextRead read;
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  // The status is queried with an error_code, so a failing query does not throw. A failed query
  // that yields neither not_found nor directory still falls through to the read, whose failure
  // then reports the system's reason.
  if (status.type() == fs::file_type::not_found) {
    read.problem = TextReadProblem::Missing;
  } else if (status.type() == fs::file_type::directory) {
    read.problem = TextReadProblem::Folder;
  } else if (!ec && status.type() != fs::file_type::regular) {
    read.problem = TextReadProblem::NotAFile;
  } else {
    std::vector<std::uint8_t> bytes;
    std::uint64_t size = 0;
    // errno is cleared so a stale value is never reported; if the read fails without setting
    // errno, the text for EIO is used.
    errno = 0;
    if (!ReadRegularFile(path, yaml::kMaxTextBytes, bytes, size)) {
      read.problem = TextReadProblem::Other;
      read.system = std::strerror(errno != 0 ? errno : EIO);
    } else if (size > yaml::kMaxTextBytes) {
      read.problem = TextReadProblem::TooLarge;
    } else {
      text.assign(bytes.begin(), bytes.end());
    }
  }
  return read;
}

namespace {

// "the file cannot be read:" and why, with a blank after an ASCII colon only.
std::string CannotRead(const TextSource& texts, const TextRead& read) {
  const std::string lead = texts.Text(kKeyConfigReadFailed);
  // For example, lead "the file cannot be read:" and Missing give "the file cannot be read: there
  // is no such file". A lead ending in any other character, such as a full-width colon, gets no
  // blank.
  return lead + (!lead.empty() && lead.back() == ':' ? " " : "") + TextReadWhy(read, &texts);
}

}  // namespace

std::string TextReadWhy(const TextRead& read, const TextSource* texts) {
  const auto say = [&](int key, const char* english) {
    // A null source, or a key whose language text is empty, falls back to the built-in English
    // words.
    const std::string t = texts ? texts->Text(key) : std::string();
    return t.empty() ? std::string(english) : t;
  };
  switch (read.problem) {
    case TextReadProblem::None: return {};
    case TextReadProblem::Missing: return say(kKeyReadMissing, "there is no such file");
    case TextReadProblem::Folder: return say(kKeyReadFolder, "it is a folder, not a file");
    case TextReadProblem::TooLarge: return say(kKeyReadTooLarge, "it is larger than 4 MiB");
    case TextReadProblem::NotAFile: return say(kKeyReadNotAFile, "it is a device or a pipe, not a file");
    // Other has no language key; the system's words are shown as they are.
    case TextReadProblem::Other: return read.system;
  }
  return {};
}

bool LoadConfigFile(const std::string& path, const config::ImportBase& base, const std::string& programFolder,
                    const VersionTable& versions, const Ui& ui, config::Config& out, std::string& error) {
  error.clear();
  if (!IsConfigText(path)) {
    Document file;
    // On failure, error stays empty because OpenDataFile has already shown its message.
    if (OpenDataFile(file, path, ui, versions, nullptr) != FileStatus::Ok) return false;  // the message is shown
    out = Working(file);
    return true;
  }
  std::string text;
  if (const TextRead read = ReadConfigText(path, text); !read.Ok()) {
    error = FileName(path) + ": " + CannotRead(ui.texts, read);
    return false;
  }
  // The text is parsed with the English texts of the program folder, whatever language the user
  // has chosen.
  const config::ImportResult result = config::ImportText(text, base, EnglishTexts(programFolder));
  if (!result.ok) {
    error = ui.Text(kKeyConfigRefused);
    // Each problem goes on its own line under the refusal text, placed by the full path. Import
    // places its problems by the bare file name instead.
    for (const config::Problem& p : result.problems) error += "\n" + p.DescribeIn(path, ui.texts);
    return false;
  }
  out = result.config;
  return true;
}

const TextSource& EnglishTexts(const std::string& programFolder) {
  // One LanguageTexts is kept per program folder, built on first use and held for the life of the
  // process. The map's nodes do not move, so the returned reference stays valid across later
  // calls.
  static std::map<std::string, std::unique_ptr<LanguageTexts>> texts;
  auto& t = texts[programFolder];
  if (!t) t = std::make_unique<LanguageTexts>(programFolder + "/language/" + LanguageFileFor(kEnglish));
  return *t;
}

bool ExportConfigFile(const Document& doc, const std::string& path, const std::string& programFolder,
                      const TextSource& texts, std::string& report) {
  const std::string text = config::ExportText(Working(doc), EnglishTexts(programFolder));
  const std::vector<std::uint8_t> bytes(text.begin(), text.end());
  // On failure the report gives the file on a second line. On success a trailing newline also
  // follows the path.
  if (!ReplaceFile(path, bytes, false)) {
    report = texts.Text(kKeyConfigWriteFailed) + "\n" + path;
    return false;
  }
  report = texts.Text(kKeyConfigWritten) + "\n" + path + "\n";
  return true;
}

bool ImportConfigFile(Document& doc, const std::string& path, const std::string& programFolder,
                      const TextSource& texts, std::string& report) {
  std::string text;
  if (const TextRead read = ReadConfigText(path, text); !read.Ok()) {
    report = texts.Text(kKeyConfigRefused) + "\n" + FileName(path) + ": " + CannotRead(texts, read) + "\n";
    return false;
  }
  const config::ImportResult result =
      config::ImportText(text, config::IntoBase(Working(doc), "the document"), EnglishTexts(programFolder));
  if (!result.ok) {
    report = texts.Text(kKeyConfigRefused) + "\n";
    for (const config::Problem& p : result.problems) report += p.DescribeIn(FileName(path), texts) + "\n";
    return false;
  }
  // The document changes only after a full success; every refusal returns earlier, leaving the
  // working image, side and history untouched.
  doc.working = result.config.image;
  doc.workingSide = result.config.side;
  TakeModelFromImage(doc, doc.working);
  // The undo mark is set after the model is taken from the new image, so the one step records the
  // finished import.
  doc.history.Mark(doc, UndoStepName{kKeyConfigImportMenu, 0, {}});
  // For example, two filled-in values give the Derived heading followed by two lines, one per
  // value; none gives the Complete heading alone.
  report = texts.Text(result.derived.empty() ? kKeyConfigComplete : kKeyConfigDerived) + "\n";
  for (const config::Derived& d : result.derived) report += d.Describe() + "\n";
  return true;
}

bool CompareWithFile(const Document& doc, const std::string& path, const std::string& programFolder,
                     const VersionTable& versions, const Ui& ui, std::vector<config::Difference>& differences,
                     std::string& error) {
  config::Config other;
  if (!LoadConfigFile(path, config::IntoBase(Working(doc), "the document"), programFolder, versions, ui, other, error))
    return false;
  differences = config::Diff(Working(doc), other, EnglishTexts(programFolder));
  return true;
}

std::string CompareSummary(const std::vector<config::Difference>& differences, const TextSource& texts) {
  if (differences.empty()) return texts.Text(kKeyCompareSame);
  // Three differences give "3 " followed by text kKeyCompareCount, for example "3 differences".
  return std::to_string(differences.size()) + " " + texts.Text(kKeyCompareCount);
}

}  // namespace tq
