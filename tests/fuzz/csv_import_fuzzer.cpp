// A CSV channel list of any content: read from a file, every row planned and
// imported into a document through the channel store, the report worded,
// the channels exported, and the export read and imported again. What the
// program wrote itself always reads back: every exported row imports
// without a refusal, into the same channels (the export of the second
// document equals the first in every column the import reads; Location is
// the channel number, and TStep only tells the step the channel table chose
// for the digits first typed, which the import does not read).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzFiles.h"
#include "channels/core/ChannelCsv.h"
#include "channels/core/CsvTable.h"
#include "model/NewDocument.h"
#include "support/FakeUi.h"

namespace {

using namespace tq;

// The band and the import options, chosen by the content itself.
std::uint32_t Hash(const std::uint8_t* data, std::size_t size) {
  std::uint32_t h = 2166136261u;
  for (std::size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 16777619u;
  return h;
}

// A new document of the band without any channel: every channel the export
// then holds came from the import.
Document NewDoc(const char* band) {
  Document doc;
  ClearDocument(doc, CalendarDate{2024, 1, 1});
  doc.SetBandText(band);
  doc.working.ChannelCount = 0;
  doc.reference = doc.working;
  return doc;
}

// The records of an export without the columns the import does not read.
std::vector<std::vector<std::string>> ImportedColumns(const std::string& text) {
  const CsvReadResult read = ReadCsv(text);
  if (!read.ok()) std::abort();  // the program's own export always reads
  const std::vector<std::string>& header = ChannelCsvHeader();
  std::vector<std::vector<std::string>> rows;
  for (const CsvRecord& r : read.records) {
    std::vector<std::string> row;
    for (std::size_t i = 0; i < r.fields.size(); ++i)
      if (i >= header.size() || (header[i] != "Location" && header[i] != "TStep")) row.push_back(r.fields[i]);
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::WriteInput("f.csv", data, size);
  const std::uint32_t h = Hash(data, size);
  const char* band = (h & 1) ? "136 - 174 MHz" : "400 - 480 MHz";
  const CsvImportOptions options{static_cast<int>((h >> 1) % 130), ((h >> 9) & 1) != 0};

  fakes::FakeUi fake;
  const Habits habits;
  Document doc = NewDoc(band);
  ChannelStore store(doc, fake.ui, habits);
  const CsvImportReport report = ImportChannelsCsvFile(store, path, options);
  (void)FormatImportReport(report, fake.texts);

  const CsvExport first = ExportChannelsCsv(doc);
  (void)FormatExportReport(first, fake.texts);

  Document again = NewDoc(band);
  ChannelStore againStore(again, fake.ui, habits);
  const CsvImportReport back = ImportChannelsCsv(againStore, first.text, CsvImportOptions{1, true});
  if (!back.FileRead() || !back.refused.empty() || back.imported != first.channels) std::abort();
  const CsvExport second = ExportChannelsCsv(again);
  if (ImportedColumns(second.text) != ImportedColumns(first.text)) std::abort();
  return 0;
}
