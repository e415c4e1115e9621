/*
 * Turns a document's working image into plain-text tables for the terminal. ShowDocument builds a
 * header table, the channel table, the radio-wide settings and rows for test pairs, FM presets and
 * the side record, and passes each through FormatTable. FormatTable makes every cell printable and
 * aligns the columns by DisplayWidth, which walks UTF-8 code points with NextCodePoint and counts
 * the IsWide ranges as two columns. The channel rows come from ChannelTable, which drives the
 * channel table page itself with a quiet host and quiet timers, so the cells are the page's own
 * texts. ShowRadioInfo lays out the boxes of the radio information page model in the same table
 * form.
 */
#include "cli/ShowText.h"

#include <algorithm>
#include <map>

#include "app/core/RadioInfoPageModel.h"
#include "channels/core/ChannelTablePage.h"
#include "channels/core/QuietPageHosts.h"
#include "cli/Console.h"
#include "cli/FeatureFields.h"
#include "cli/ImageFields.h"
#include "model/Bands.h"
#include "model/ModShowFreFun.h"
#include "model/NumberText.h"

namespace tq::cli {

namespace {

// Labels of the model and band (section "Local").
constexpr int kLabelModel = 21005, kLabelBand = 21006;


// Element count of a C array of int, used to bound list indexes in ListItemText.
template <std::size_t N>
constexpr int CountOf(const int (&)[N]) { return static_cast<int>(N); }

// Code point at s[i], advancing i; a broken sequence counts as one narrow character.
char32_t NextCodePoint(const std::string& s, std::size_t& i) {
  // The lead byte sets how many continuation bytes follow and keeps only its payload bits (0xF0
  // and above: three, 0xE0: two, 0xC0: one). Any other byte, a stray continuation byte included,
  // is returned as its own value; for example C3 A9 gives 0x03, then (0x03 << 6) | 0x29 = 0xE9.
  const auto b = static_cast<unsigned char>(s[i]);
  int extra = 0;
  char32_t cp = b;
  if (b >= 0xF0) { extra = 3; cp = b & 0x07; }
  else if (b >= 0xE0) { extra = 2; cp = b & 0x0F; }
  else if (b >= 0xC0) { extra = 1; cp = b & 0x1F; }
  ++i;
  for (int k = 0; k < extra; ++k) {
    // A missing or non-continuation byte ends the sequence as '?' and leaves i on that byte, so
    // the next call reads it afresh.
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return U'?';
    cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
    ++i;
  }
  return cp;
}

bool IsWide(char32_t c) {
  // The code point ranges that count as two terminal columns; every other value, control
  // characters included, counts as one.
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF && c != 0x303F) ||
         (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
         (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

std::string Pad(const std::string& s, int width) {
  const int w = DisplayWidth(s);
  // Pads with spaces by display width, not byte count; a text already as wide or wider comes back
  // unchanged.
  return w >= width ? s : s + std::string(static_cast<std::size_t>(width - w), ' ');
}

}  // namespace

int DisplayWidth(const std::string& s) {
  int width = 0;
  // NextCodePoint advances i, so each code point is counted once; an empty text has width 0.
  for (std::size_t i = 0; i < s.size();) width += IsWide(NextCodePoint(s, i)) ? 2 : 1;
  return width;
}

std::string FormatTable(const std::vector<std::vector<std::string>>& input) {
  // Works on a copy so that each cell is made printable before its width is measured.
  std::vector<std::vector<std::string>> rows = input;
  for (auto& row : rows)
    for (auto& cell : row) cell = PrintableText(cell);
  std::vector<int> widths;
  for (const auto& row : rows) {
    // Rows may differ in length: widths grows to the longest row, and each column is as wide as
    // the widest cell any row has there.
    if (widths.size() < row.size()) widths.resize(row.size(), 0);
    for (std::size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], DisplayWidth(row[c]));
  }
  std::string out;
  for (const auto& row : rows) {
    std::string line;
    for (std::size_t c = 0; c < row.size(); ++c) {
      if (c > 0) line += "  ";
      // Columns are joined by two spaces and the last cell of a row is not padded; with widths 4
      // and 3, the row {"ab","x","y"} gives "ab    x    y".
      line += c + 1 < row.size() ? Pad(row[c], widths[c]) : row[c];
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    // Trailing spaces were dropped just before, so an empty last cell leaves no padding; an empty
    // input gives an empty string.
    out += line + "\n";
  }
  return out;
}

std::string ListItemText(const TextSource& texts, ChannelList list, int value) {
  auto item = [&](const auto& keys) {
    const int count = CountOf(keys);
    // A value outside [0, count) falls back to key 0, so a value of -1 or of count shows the first
    // item.
    return texts.Text(keys[value >= 0 && value < count ? value : 0]);
  };
  switch (list) {
    case ChannelList::Power: return item(table::kPowerKeys);
    case ChannelList::Skip: return item(table::kSkipKeys);
    case ChannelList::Signal: return item(table::kSignalKeys);
    case ChannelList::Spacing: return item(table::kSpaceKeys);
  }
  // Reached only for a ChannelList value outside its enumerators; gives an empty text.
  return {};
}

std::string ToneCellText(const TextSource& texts, int tone) {
  const std::string t = ToneText(tone);
  // An empty ToneText stands for no tone and is shown with the table's off text.
  return t.empty() ? texts.Text(table::kKeyOff) : t;
}

ChannelTableListing ChannelTable(Document& doc, const Ui& ui, bool offsetColumn) {
  // The columns a reader wants: member, frequencies, tones and the four lists
  // (not the hidden name column nor the editor column).
  static constexpr int kShownColumns[] = {0, 1, 2, 4, 5, 6, 7, 8, 9};
  Habits habits;
  // The caller's choice goes into the habits that the store is built with.
  habits.offsetDisplay = offsetColumn;
  ChannelStore store(doc, ui, habits);
  QuietChannelsHost host{true};
  QuietPageTimers timers;
  // The page is driven as in the window, in this order: Load fills it, GroupSelected shows one
  // group's 16 rows, Cell reads a shown text, and Unload ends it.
  frmCommChInfo page(store, host, timers);
  page.Load();

  ChannelTableListing listing;
  // Row 0 of the page holds the column titles.
  for (int c : kShownColumns) listing.titles.push_back(page.Cell(0, c));
  for (int g = 0; g < 8; ++g) {
    page.GroupSelected(g);
    for (int r = 1; r <= 16; ++r) {
      const int channel = ChannelNumber(g, r);
      // Rows with no channel in the store are left out, so the listing holds only channels that
      // exist.
      if (store.FindChannel(channel) < 0) continue;
      ChannelTableListing::Row row;
      row.channel = channel;
      for (int c : kShownColumns) row.cells.push_back(page.Cell(r, c));
      listing.rows.push_back(std::move(row));
    }
  }
  page.Unload();
  return listing;
}

std::string ShowDocument(Document& doc, const Ui& ui, bool offsetColumn) {
  const TextSource& texts = ui.texts;
  const RadioImage& image = doc.working;
  const FreContext fre = doc.Fre(nullptr);
  std::string out;

  // The model is shown once when the display name and the cleaned stored name agree; otherwise as
  // the display name followed by the cleaned name in parentheses.
  const std::string model = CleanModelName(image.Model.ModelName.Raw());
  const std::string shownModel = DisplayModelName(model);
  out += FormatTable({
      {texts.Text(kLabelModel), shownModel == model ? model : shownModel + " (" + model + ")"},
      {texts.Text(kLabelBand), BandText(image.Model.BandCode) + " (" + std::to_string(image.Model.BandCode) + ")"},
      {"Channels", std::to_string(image.ChannelCount)},
  });
  out += "\n";

  // The channels in channel order, as the channel table shows them.
  const ChannelTableListing table = ChannelTable(doc, ui, offsetColumn);
  std::vector<std::vector<std::string>> rows;
  // Channel number and one-based group number (GroupIndexOf counts from 0) come before the page's
  // own columns.
  std::vector<std::string> titles{texts.Text(table::kKeyCaption), texts.Text(table::kKeyGroupLabel)};
  titles.insert(titles.end(), table.titles.begin(), table.titles.end());
  rows.push_back(titles);
  for (const auto& row : table.rows) {
    std::vector<std::string> cells{std::to_string(row.channel), std::to_string(GroupIndexOf(row.channel) + 1)};
    cells.insert(cells.end(), row.cells.begin(), row.cells.end());
    rows.push_back(std::move(cells));
  }
  out += FormatTable(rows);

  // The radio-wide settings by name.
  out += "\n";
  std::vector<std::vector<std::string>> settings;
  const auto pageTexts = FeatureShownTexts(doc, texts);  // beside each value, the text its page shows
  // Only fields whose path starts with "Settings.", plus ResetInhibit, are listed, each with its
  // path, its value as shown and the text its page shows.
  for (const FlatField& f : FlattenImageWithoutChannels(image)) {
    if (f.path.rfind("Settings.", 0) == 0 || f.path == "ResetInhibit")
      settings.push_back({f.path, f.Shown(), ShownTextOf(pageTexts, f.path)});
  }
  out += FormatTable(settings);

  // Test frequencies and FM presets, as frequencies.
  auto freq = [&](const auto& stored) {
    // A blank stored frequency shows "-", a non-numeric one is quoted as stored, and a numeric one
    // goes through GetShowFre with the document's frequency context; an empty result also shows
    // "-".
    const std::string t = stored.Trimmed();
    if (t.empty()) return std::string("-");
    if (!IsNumeric(t)) return "\"" + t + "\"";
    const std::string shown = GetShowFre(stored.View(), fre);
    return shown.empty() ? std::string("-") : shown;
  };
  out += "\n";
  std::vector<std::vector<std::string>> more;
  for (std::size_t i = 0; i < image.TestPairs.size(); ++i) {
    const auto& p = image.TestPairs[i];
    more.push_back({"TestPairs[" + std::to_string(i) + "]", "RxFre " + freq(p.RxFre), "TxFre " + freq(p.TxFre)});
  }
  for (std::size_t i = 0; i < image.FmPresets.size(); ++i) {
    const auto& p = image.FmPresets[i];
    // A blanked preset shows "-" without its frequency being read; the empty third cell keeps
    // three columns.
    more.push_back({"FmPresets[" + std::to_string(i) + "]", p.Blank != 0 ? "-" : freq(p.Frequency), ""});
  }
  std::string sideText;
  for (const FlatField& f : FlattenSide(doc.workingSide)) {
    // Side fields are joined into one cell with two spaces, each without the first segment of its
    // path; a path with no '.' is kept whole, because npos + 1 wraps to 0.
    sideText += (sideText.empty() ? "" : "  ") + f.path.substr(f.path.find('.') + 1) + " " + f.Shown();
    if (const std::string page = ShownTextOf(pageTexts, f.path); !page.empty()) sideText += " (" + page + ")";
  }
  more.push_back({"SideRecord", sideText, ""});
  out += FormatTable(more);
  return out;
}

std::string ShowRadioInfo(const RadioInfoRecord& info, const TextSource& texts) {
  // ShowByData fills the page model from the record before any of its texts are read.
  RadioInfoPageModel page(info, texts);
  page.ShowByData();
  std::vector<std::vector<std::string>> rows;
  rows.push_back({texts.Text(21005), page.ModelText()});
  rows.push_back({texts.Text(21006), page.BandText()});
  // The boxes in the order of the record: area, manufacture and user code
  // first, then serial number, dates, description, version; the dealer frame.
  for (int box : {0, 6, 7, 1, 2, 3, 4, 5}) rows.push_back({texts.Text(RadioInfoPageModel::BoxLabelKey(box)), page.Box(box)});
  // A heading row with no value, followed by its four boxes, indented by two spaces.
  rows.push_back({texts.Text(21001), ""});
  for (int box : {8, 9, 10, 11}) rows.push_back({"  " + texts.Text(RadioInfoPageModel::BoxLabelKey(box)), page.Box(box)});
  return FormatTable(rows);
}

}  // namespace tq::cli
