#pragma once
// The configuration as text in the window: File > Export configuration
// (text), File > Import configuration (text) and Edit > Compare with file.
// The files are read and written here, the reports composed in the user's
// language; the text itself is always English (model/ConfigText.h).
#include <string>
#include <vector>

#include "model/ConfigDiff.h"
#include "model/Document.h"
#include "model/Ui.h"
#include "model/VersionTable.h"

namespace tq {

// Language keys of the commands and their reports.
inline constexpr int kKeyConfigExportMenu = 10009;
inline constexpr int kKeyConfigImportMenu = 10010;
inline constexpr int kKeyCompareMenu = 10213;
inline constexpr int kKeyConfigExportTitle = 10960;
inline constexpr int kKeyConfigImportTitle = 10961;
inline constexpr int kKeyConfigFilter = 10962;     // "Configuration text (*.yaml *.yml)|..."
inline constexpr int kKeyConfigWritten = 10963;    // "Configuration written to:"
inline constexpr int kKeyConfigRefused = 10964;    // "The text was not imported; nothing was changed:"
inline constexpr int kKeyConfigDerived = 10965;    // "Imported. Values not in the text, filled in:"
inline constexpr int kKeyConfigComplete = 10966;   // "Imported; the text held every value."
inline constexpr int kKeyCompareTitle = 10967;
inline constexpr int kKeyCompareSame = 10968;      // "No differences"
inline constexpr int kKeyCompareCount = 10969;     // "differences"
inline constexpr int kKeyConfigWriteFailed = 10970;
inline constexpr int kKeyCompareFilter = 10971;    // data files and texts
inline constexpr int kKeyCompareHint = 10972;      // "Double-click a line ..."
inline constexpr int kKeyConfigReadFailed = 10973; // "the file cannot be read:" and why
inline constexpr int kKeyReadMissing = 10980;      // there is no such file
inline constexpr int kKeyReadFolder = 10981;       // it is a folder
inline constexpr int kKeyReadTooLarge = 10982;     // it is larger than 4 MiB
inline constexpr int kKeyReadNotAFile = 10983;     // it is a device or a pipe

// The English texts of the program folder, for the text form.
const TextSource& EnglishTexts(const std::string& programFolder);

// Whether a file name is that of a configuration text (".yaml", ".yml").
bool IsConfigText(const std::string& path);
// Why a text file cannot be read.
enum class TextReadProblem { None, Missing, Folder, TooLarge, NotAFile, Other };
struct TextRead {
  TextReadProblem problem = TextReadProblem::None;
  std::string system;  // Other: the system's words
  bool Ok() const { return problem == TextReadProblem::None; }
};
// The content of a text file no longer than the text form accepts (4 MiB),
// read by its content (a file whose size reads as 0 may hold text). Nothing
// but a regular file is read: a device or a pipe is refused unopened.
TextRead ReadConfigText(const std::string& path, std::string& text);
// Why, in English (texts null) or in the language of the texts.
std::string TextReadWhy(const TextRead& read, const TextSource* texts);
// A data file (opened by the program's rules; a failure shows its message
// and leaves error empty) or a text (the values it leaves out from base; a
// refusal in error, every problem on a line with its place).
bool LoadConfigFile(const std::string& path, const config::ImportBase& base, const std::string& programFolder,
                    const VersionTable& versions, const Ui& ui, config::Config& out, std::string& error);

// Writes the working document as text; false (nothing written) when the file
// cannot be written. The report names the file.
bool ExportConfigFile(const Document& doc, const std::string& path, const std::string& programFolder,
                      const TextSource& texts, std::string& report);

// Reads a text into the working document, leaving out nothing the text does
// not give (as `tq318 import-config --into`). One undo step; nothing changes
// when the text is refused. The report lists the values filled in, or every
// refusal with its place.
bool ImportConfigFile(Document& doc, const std::string& path, const std::string& programFolder,
                      const TextSource& texts, std::string& report);

// The differences of the working document from a data file or a text (a text
// that leaves fields out compares them as the document holds them). False
// with a message when the file cannot be read.
bool CompareWithFile(const Document& doc, const std::string& path, const std::string& programFolder,
                     const VersionTable& versions, const Ui& ui, std::vector<config::Difference>& differences,
                     std::string& error);

// The count line under the list: "3 differences", "No differences".
std::string CompareSummary(const std::vector<config::Difference>& differences, const TextSource& texts);

}  // namespace tq
