#pragma once
// The record of a run that writes one configuration to many radios: a
// header row when the file is new, then one line per radio, comma-separated,
// appended to the log file as a whole. The log is an interchange file: its
// words are English whatever the language of the program.
#include <string>

namespace tq {

// In the data file column when the document written was not its file as saved.
inline constexpr const char* kLogUnsavedDocument = "unsaved changes";

struct FleetLogEntry {
  std::string when;      // "2026-12-13 09:41:07", local time
  std::string serial;    // from the radio's information block
  std::string model;     // as the user knows it: "TQ-318G"
  std::string band;      // "400 - 470 MHz"
  std::string firmware;
  std::string dataFile;  // the file's name as given, or kLogUnsavedDocument
  std::string sha256;    // of the radio memory written to the radio (0x0000..0x0B0F), lower-case hex; empty when nothing was written
  std::string values;    // the radio's own values, "Settings.Dtmf.OwnId=101"
  std::string result;    // "written and verified" or "failed: <reason>"
};

// The header row, with its line break.
std::string FleetLogHeader();

// A field as CSV holds it: quoted when it holds a comma, a quote or a line
// break (quotes doubled; line breaks become blanks so that a line stays one line).
std::string CsvField(const std::string& text);

// The whole line, with its line break.
std::string FleetLogLine(const FleetLogEntry& entry);

// Appends the line with one write to the end of the file (created when
// missing), so lines of runs going on at the same time never mix; an empty
// file gets the header first. False with the system's reason when the line
// could not be written whole.
bool AppendLogLine(const std::string& path, const std::string& line, std::string& error,
                   const std::string& header = FleetLogHeader());

}  // namespace tq
