#pragma once
// Channel lists as CSV files in the generic layout that radio tools and
// repeater directories share (header Location,Name,Frequency,Duplex,Offset,
// Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,RxDtcsCode,CrossMode,Mode,
// TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE).
//
// Import: columns are found by their header names; every row is checked
// completely first (band, mode, tones, values) and a row the radio cannot hold
// is refused with its line and reason, never bent. The rows that pass take
// consecutive channel numbers from the first channel given and go through the
// channel store exactly as typed into the channel table (receive frequency,
// transmit frequency, tones, power, scan skip, spacing, transmit inhibit).
// Nothing changes when no row passes.
//
// Power levels (the radio has three): by name "Low"/"L"/"Lo" -> low,
// "Mid"/"Middle"/"Medium"/"M" -> middle, "High"/"H"/"Hi" -> high (any case);
// by watts ("5.0W", "5 W", "5"): below 2 W low, 2 W up to below 4 W middle,
// 4 W and above high; an empty or missing Power column -> high (the new-channel
// default). Export writes low "1.0W", middle "3.0W", high "5.0W".
#include <string>
#include <string_view>
#include <vector>

#include "ChannelStore.h"
#include "CsvTable.h"
#include "model/Document.h"
#include "model/Ui.h"

namespace tq {

// Language keys of the menu entries, the dialogs and the report.
inline constexpr int kKeyCsvImportMenu = 10007;
inline constexpr int kKeyCsvExportMenu = 10008;
inline constexpr int kKeyCsvImportTitle = 10900;
inline constexpr int kKeyCsvExportTitle = 10901;
inline constexpr int kKeyCsvImported = 10902;      // "Channels imported:"
inline constexpr int kKeyCsvChannels = 10903;      // "Channel numbers:"
inline constexpr int kKeyCsvRefusedHead = 10904;   // "Rows not imported:"
inline constexpr int kKeyCsvLine = 10905;          // "Line"
inline constexpr int kKeyCsvNoNames = 10906;       // names and comments have no place
inline constexpr int kKeyCsvNothing = 10907;       // no row could be imported
inline constexpr int kKeyCsvUnreadable = 10908;    // the file cannot be read as a channel list
inline constexpr int kKeyCsvExported = 10909;      // "Channels exported:"
inline constexpr int kKeyCsvReplace = 10910;       // check box: clear the channel list first
inline constexpr int kKeyCsvStart = 10911;         // "First channel:"
inline constexpr int kKeyCsvStoredAs = 10912;      // "stored as"
inline constexpr int kKeyCsvMiddleAsFm = 10913;    // 20 kHz channels written as FM
inline constexpr int kKeyCsvWriteFailed = 10914;   // the file could not be written
inline constexpr int kKeyCsvFilter = 10915;        // file type text of the dialogs
inline constexpr int kKeyCsvSkippedExport = 10916; // channels without a frequency not written

// Why a row was refused (each has its language key, kKeyCsvReasonBase + value).
inline constexpr int kKeyCsvReasonBase = 10920;
enum class CsvRefusal {
  NoFrequency = 0,      // empty or not a number
  OutOfBand = 1,        // receive frequency outside the document's band
  TxOutOfBand = 2,      // transmit frequency outside the band
  Mode = 3,             // a mode other than FM or NFM
  Tone = 4,             // a CTCSS tone the tone list does not have
  DtcsCode = 5,         // a DCS code the tone list does not have
  UnknownValue = 6,     // a value a column does not take
  NoChannelLeft = 7,    // more rows than channels
  TooManyFields = 8,    // more fields than the header
};

// Why a whole file was refused (language key kKeyCsvFileBase + value).
inline constexpr int kKeyCsvFileBase = 10930;
enum class CsvFileProblem {
  None = -1,
  TooLarge = 0,
  Binary = 1,
  TooManyFields = 2,
  FieldTooLong = 3,
  UnclosedQuote = 4,
  NoFrequencyColumn = 5,
  CannotRead = 6,
  Empty = 7,
};

struct CsvRowRefused {
  int line = 0;
  int lastLine = 0;  // > line: every row of lines line..lastLine, for the same reason
  int rows = 1;      // how many rows that is
  CsvRefusal reason = CsvRefusal::NoFrequency;
  std::string detail;  // the column and value concerned
};

// A channel whose frequency the radio's raster moved (as typing it would).
struct CsvRowMoved {
  int line = 0;
  std::string asWritten;
  std::string asStored;
};

struct CsvImportReport {
  CsvFileProblem fileProblem = CsvFileProblem::None;
  int problemLine = 0;
  int imported = 0;
  std::vector<int> channels;  // the numbers the imported rows took, in file order
  std::vector<CsvRowRefused> refused;
  std::vector<CsvRowMoved> moved;
  bool namesDropped = false;  // a Name or Comment column held text
  bool FileRead() const { return fileProblem == CsvFileProblem::None; }
};

struct CsvImportOptions {
  int start = 1;         // first channel number, 1..128
  bool replace = false;  // clear the channel list first
};

// Reads the file (at most the reader's size limit) and imports it; a file
// that cannot be read, or is no channel list, changes nothing.
CsvImportReport ImportChannelsCsvFile(ChannelStore& store, const std::string& path,
                                      const CsvImportOptions& options);
CsvImportReport ImportChannelsCsv(ChannelStore& store, std::string_view text, const CsvImportOptions& options);

struct CsvExport {
  std::string text;
  int channels = 0;
  int middleAsFm = 0;     // channels at 20 kHz spacing, written as FM
  int withoutFrequency = 0;  // live entries whose receive frequency is not a number: not written
};
CsvExport ExportChannelsCsv(const Document& doc);
// Writes the export atomically (temporary file, then rename).
bool WriteChannelsCsvFile(const std::string& path, const CsvExport& exported);

// The report as lines of text in the user's language.
std::string FormatImportReport(const CsvImportReport& report, const TextSource& texts);
std::string FormatExportReport(const CsvExport& exported, const TextSource& texts);

// The header of the layout, in its order.
const std::vector<std::string>& ChannelCsvHeader();

}  // namespace tq
