#include "Report.h"

#include <algorithm>
#include <memory>

#include "app/core/RadioInfoPageModel.h"
#include "channels/core/ChannelEditorPage.h"
#include "channels/core/ChannelStore.h"
#include "channels/core/ChannelTablePage.h"
#include "channels/core/Habits.h"
#include "channels/core/QuietPageHosts.h"
#include "features/core/DtmfPage.h"
#include "features/core/FeaturePages.h"
#include "features/core/FeatureNames.h"
#include "features/core/KeyPage.h"
#include "features/core/ScanPage.h"
#include "model/Bands.h"
#include "model/ChannelAddress.h"

namespace tq::report {

namespace {

constexpr const char* kSectionNames[kSectionCount] = {"channels", "options", "dtmf",    "keys",
                                                      "scan",     "alert",   "message", "info"};
constexpr int kKeyOff = 16040, kKeyOn = 16041;
constexpr double kBodySize = 10, kTitleSize = 25;
// The body is never drawn smaller than this to fit the channel pages; on a
// page too small for that the rows go on on the next page instead.
constexpr double kSmallestBodySize = 6;
// Lines of a page header in body lines (below the title): the date, the
// model, band and file, the section title and the empty line after it.
constexpr int kHeaderLines = 6;
// The lines of one channel with its details: the heading, the field lines
// and the empty line after them.
constexpr int kDetailFieldLines = 11;
constexpr int kDetailLines = kDetailFieldLines + 2;
constexpr double kTop = 0.02, kFooterY = 0.97;
constexpr double kBottom = 0.96;       // no line of a section reaches below this
constexpr double kLabelGap = 0.02;     // a label ends this far left of its value
constexpr double kColumnGap = 0.03;    // between a value and the next column's label
constexpr double kLeftEdge = 0.02;     // where columns that need the whole width start
constexpr double kHeaderLabel = 0.08, kHeaderValue = 0.25;

// A label and its value on one line of a section.
struct Pair {
  std::string label;
  std::string value;
};
using PairRow = std::vector<Pair>;  // the pairs of one line, one per column

// Where a column of pairs stands, as fractions of the width. For labels that
// start at `label`, or (right-aligned) may reach back to it; the values start
// at `value`.
struct Column {
  double label = 0;
  double value = 0;
};

// From the top of one line to the top of the next at a size: the font's own
// line height, of its bold face where that is taller.
double LinePitch(const TextMetrics& metrics, double size) {
  return std::max(metrics.LineHeight(size, false), metrics.LineHeight(size, true));
}

// The size of the body: 10 points, or smaller where the channel pages need
// it, so that the page header and 56 table rows, or 5 channels with their
// details, fit above the footer at the font's own line height.
double BodySize(const Choices& choices, const Area& area, const TextMetrics& metrics) {
  if (!choices.sections[static_cast<std::size_t>(Section::Channels)]) return kBodySize;
  const int rows = choices.details ? kDetailChannelsPerPage * kDetailLines - 1 : 2 + kChannelRowsPerPage;
  const double room = (kBottom - kTop) * area.height - LinePitch(metrics, kTitleSize);
  const double pitch = room / (kHeaderLines + rows) * (1 - 1e-6);
  double size = std::min(kBodySize, kBodySize * pitch / LinePitch(metrics, kBodySize));
  while (size > kSmallestBodySize && LinePitch(metrics, size) > pitch) size -= 0.05;
  return std::max(size, kSmallestBodySize);
}

// Lays out the pages of one report: the current page, its line position and
// the section it belongs to, with the measures of the font.
class Writer {
 public:
  Writer(Report& report, const Area& area, const TextSource& texts, const Document& doc, std::string dateTime,
         const TextMetrics& metrics, double bodySize)
      : report_(report),
        area_(area),
        texts_(texts),
        doc_(doc),
        dateTime_(std::move(dateTime)),
        metrics_(metrics),
        bodySize_(bodySize) {}

  std::string T(int key) const { return texts_.Text(key); }
  // The size of every text but the title.
  double Body() const { return bodySize_; }

  // Starts a section on a new page.
  void StartSection(Section section) {
    section_ = section;
    StartPage();
  }

  // Starts a page of the current section: the page header and the section title.
  void StartPage() {
    report_.pages.emplace_back();
    y_ = kTop;
    Put(T(kKeyTitle), 0.5, kTitleSize, true, Align::Center);
    NewLine(kTitleSize);
    // At three quarters of the width, or further left where it would not fit.
    Put(dateTime_, std::min(0.75, 1 - Width(dateTime_, true)), bodySize_, true);
    NewLine();
    const std::pair<int, std::string> lines[] = {{kKeyModelLabel, DisplayModelName(doc_.modelName)},
                                                 {kKeyBandLabel, doc_.bandText},
                                                 {kKeyFileLabel, doc_.fileName}};
    double value = kHeaderValue;
    for (const auto& [key, text] : lines) value = std::max(value, kHeaderLabel + Width(T(key), true) + kLabelGap);
    for (const auto& [key, text] : lines) {
      Put(T(key), kHeaderLabel, bodySize_, true, Align::Left, value - kLabelGap - kHeaderLabel);
      Put(text, value, bodySize_, true, Align::Left, 1 - value);
      NewLine();
    }
    Put(T(kKeySectionBase + static_cast<int>(section_)), 0.05, bodySize_, true);
    NewLine();
    NewLine();
  }

  // The page number, centred at the foot of the page.
  void EndPage() {
    Item footer;
    footer.text = "- " + std::to_string(report_.pages.size()) + " -";
    footer.x = 0.5;
    footer.y = kFooterY;
    footer.size = bodySize_;
    footer.align = Align::Center;
    report_.pages.back().items.push_back(std::move(footer));
  }

  // Makes room for `lines` more lines: when they do not fit above the
  // footer, the section goes on on a new page. True when a page was started.
  bool Room(int lines) {
    if (y_ + lines * Pitch() <= kBottom + 1e-9) return false;
    EndPage();
    StartPage();
    return true;
  }
  // How many lines fit from here to the bottom of the page.
  int LinesLeft() const { return static_cast<int>((kBottom + 1e-9 - y_) / Pitch()); }

  // A size of 0 is the body's.
  void Put(std::string text, double x, double size = 0, bool bold = false, Align align = Align::Left,
           double maxWidth = -1) {
    Item item;
    item.text = std::move(text);
    item.x = x;
    item.y = y_;
    item.size = size > 0 ? size : bodySize_;
    item.bold = bold;
    item.align = align;
    if (maxWidth > 0) item.maxWidth = maxWidth;
    else item.maxWidth = align == Align::Left ? 1 - x : align == Align::Right ? x : 1;
    report_.pages.back().items.push_back(std::move(item));
  }

  // Fits columns of pairs to their texts: each value column stands at its
  // place or further right, so that the widest label of the column ends
  // kLabelGap before it; the next column starts after the widest value.
  // When that runs off the page the columns close up from the left edge.
  std::vector<Column> FitColumns(const std::vector<PairRow>& rows, const std::vector<Column>& preferred) const {
    const std::size_t n = preferred.size();
    std::vector<double> labels(n, 0), values(n, 0);
    for (const PairRow& row : rows)
      for (std::size_t k = 0; k < row.size() && k < n; ++k) {
        labels[k] = std::max(labels[k], Width(row[k].label));
        values[k] = std::max(values[k], Width(row[k].value));
      }
    auto place = [&](bool closeUp) {
      std::vector<Column> c(n);
      for (std::size_t k = 0; k < n; ++k) {
        const double after = k == 0 ? kLeftEdge : c[k - 1].value + values[k - 1] + kColumnGap;
        c[k].label = closeUp ? after : std::max(preferred[k].label, after);
        c[k].value = std::max(closeUp ? 0 : preferred[k].value, c[k].label + labels[k] + kLabelGap);
      }
      return c;
    };
    std::vector<Column> c = place(false);
    if (n > 0 && c.back().value + values.back() > 1) c = place(true);
    return c;
  }

  // One line of pairs in fitted columns; labels right-aligned (ending
  // kLabelGap before their value) or starting at their column.
  void PutPairs(const PairRow& row, const std::vector<Column>& columns, bool rightAligned) {
    for (std::size_t k = 0; k < row.size() && k < columns.size(); ++k) {
      const Column& c = columns[k];
      const double labelRoom = c.value - kLabelGap - c.label;
      if (rightAligned) Put(row[k].label, c.value - kLabelGap, bodySize_, false, Align::Right, labelRoom);
      else Put(row[k].label, c.label, bodySize_, false, Align::Left, labelRoom);
      const double end = k + 1 < columns.size() ? columns[k + 1].label - kLabelGap : 1.0;
      Put(row[k].value, c.value, bodySize_, false, Align::Left, std::max(end - c.value, 0.01));
    }
    NewLine();
  }

  // Lines of pairs with room checks: a page that is full goes on on the next.
  void PutTable(const std::vector<PairRow>& rows, const std::vector<Column>& columns, bool rightAligned) {
    for (const PairRow& row : rows) {
      Room(1);
      PutPairs(row, columns, rightAligned);
    }
  }

  void NewLine(double size = 0) { y_ += Pitch(size); }
  // The line pitch of a font size (0: the body's), as a fraction of the
  // height: the font's own line height (of its bold face, where that is taller).
  double Pitch(double size = 0) const { return LinePitch(metrics_, size > 0 ? size : bodySize_) / area_.height; }
  // The width of a text at the body size, as a fraction of the width.
  double Width(const std::string& text, bool bold = false) const {
    return text.empty() ? 0 : metrics_.Width(text, bodySize_, bold) / area_.width;
  }

 private:
  Report& report_;
  const Area& area_;
  const TextSource& texts_;
  const Document& doc_;
  std::string dateTime_;
  const TextMetrics& metrics_;
  double bodySize_;
  Section section_ = Section::Channels;
  double y_ = 0;
};

std::string CheckText(const TextSource& texts, bool on) { return texts.Text(on ? kKeyOn : kKeyOff); }

// The text a feature control shows; a check as the on/off text.
std::string Shown(const FeaturePage& page, int id, const TextSource& texts) {
  const FeatureControl& c = page.At(id);
  if (c.kind == ControlKind::Check) return CheckText(texts, c.checked);
  return c.Shown();
}

Pair ShownPair(const FeaturePage& page, int id, const TextSource& texts) {
  return Pair{page.At(id).label, Shown(page, id, texts)};
}

// Pairs two to a line, the left one first.
std::vector<PairRow> TwoPerLine(const std::vector<Pair>& pairs) {
  std::vector<PairRow> rows;
  for (std::size_t i = 0; i < pairs.size(); i += 2) {
    PairRow row{pairs[i]};
    if (i + 1 < pairs.size()) row.push_back(pairs[i + 1]);
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<PairRow> OnePerLine(const std::vector<Pair>& pairs) {
  std::vector<PairRow> rows;
  for (const Pair& p : pairs) rows.push_back(PairRow{p});
  return rows;
}

// Channels, in channel order, as the channel table shows them.
void PrintChannelTable(Writer& w, Document& doc, const Ui& ui) {
  Habits habits;
  ChannelStore store(doc, ui, habits);
  QuietChannelsHost host{false};
  QuietPageTimers timers;
  frmCommChInfo page(store, host, timers);
  page.Load();
  // A row's texts: the group number, then table columns 0..9 (column 3,
  // the offset, is not printed).
  constexpr int kCells = 11;
  using Row = std::array<std::string, kCells>;
  std::vector<Row> rows;
  static constexpr int kColumns[9] = {0, 1, 2, 4, 5, 6, 7, 8, 9};
  for (int g = 0; g < 8; ++g) {
    page.GroupSelected(g);
    for (int r = 1; r <= 16; ++r) {
      if (store.FindChannel(ChannelNumber(g, r)) < 0) continue;
      Row row{};
      row[0] = std::to_string(g + 1);
      for (int c : kColumns) row[static_cast<std::size_t>(c + 1)] = page.Cell(r, c);
      rows.push_back(std::move(row));
    }
  }
  // The captions of the table's header row on two staggered lines: the group
  // caption and columns 1, 4, 6 and 8 on the first, 0, 2, 5, 7 and 9 on the
  // second. Each cell starts at its place or after the widest text before it
  // on the same line, and every caption has the room up to the next one on
  // its line.
  Row captions{};
  captions[0] = w.T(table::kKeyGroupLabel);
  for (int c : kColumns) captions[static_cast<std::size_t>(c + 1)] = page.Cell(0, c);
  static constexpr bool kFirstLine[kCells] = {true, false, true, false, false, true, false, true, false, true, false};
  static constexpr double kPlace[kCells] = {0.05, 0.11, 0.17, 0.28, 0, 0.39, 0.48, 0.57, 0.66, 0.75, 0.85};
  std::array<double, kCells> need{};
  for (const Row& row : rows)
    for (int i = 0; i < kCells; ++i) need[i] = std::max(need[i], w.Width(row[i]));
  std::array<double, kCells> x{};
  std::array<int, kCells> order{};  // the printed cells, left to right
  int count = 0;
  for (int i = 0; i < kCells; ++i)
    if (i != 4) order[count++] = i;
  auto place = [&](bool closeUp) {
    double lastOnLine[2] = {-1, -1};  // right end of the last caption on each line
    double cellEnd = kLeftEdge - kColumnGap / 2;
    for (int k = 0; k < count; ++k) {
      const int i = order[k];
      const int line = kFirstLine[i] ? 0 : 1;
      double at = std::max(cellEnd + kColumnGap / 2, lastOnLine[line] + kColumnGap / 2);
      if (!closeUp) at = std::max(at, kPlace[i]);
      x[i] = at;
      cellEnd = at + need[i];
      lastOnLine[line] = at + w.Width(captions[i], true);
    }
    return std::max(cellEnd, std::max(lastOnLine[0], lastOnLine[1]));
  };
  if (place(false) > 1) place(true);
  auto room = [&](int k) {  // up to the next printed cell
    return (k + 1 < count ? x[order[k + 1]] - 0.005 : 1.0) - x[order[k]];
  };
  auto captionRoom = [&](int k) {  // up to the next caption on the same line
    const bool first = kFirstLine[order[k]];
    for (int j = k + 1; j < count; ++j)
      if (kFirstLine[order[j]] == first) return x[order[j]] - 0.005 - x[order[k]];
    return 1.0 - x[order[k]];
  };

  std::size_t next = 0;
  do {
    w.StartSection(Section::Channels);
    if (!rows.empty()) {
      for (bool first : {true, false}) {
        for (int k = 0; k < count; ++k)
          if (kFirstLine[order[k]] == first)
            w.Put(captions[order[k]], x[order[k]], w.Body(), true, Align::Left, captionRoom(k));
        w.NewLine();
      }
    }
    const std::size_t fit = static_cast<std::size_t>(std::clamp(w.LinesLeft(), 1, kChannelRowsPerPage));
    const std::size_t last = std::min(rows.size(), next + fit);
    for (; next < last; ++next) {
      for (int k = 0; k < count; ++k) w.Put(rows[next][order[k]], x[order[k]], w.Body(), false, Align::Left, room(k));
      w.NewLine();
    }
    w.EndPage();
  } while (next < rows.size());
  page.Unload();
}

// Channels with every field, as the channel editor shows them. A channel
// that does not fit on the page any more starts the next one.
void PrintChannelDetails(Writer& w, Document& doc, const Ui& ui) {
  Habits habits;
  ChannelStore store(doc, ui, habits);
  QuietChannelsHost host{false};
  std::vector<int> numbers;
  for (int i = 0; i < doc.working.ChannelCount && i < kMaxChannels; ++i)
    numbers.push_back(doc.working.Channels[static_cast<std::size_t>(i)].ChNo);
  std::sort(numbers.begin(), numbers.end());
  FrmCHInfoEdit page(store, host);
  if (!numbers.empty()) page.Load();
  struct Block {
    std::string heading;
    std::vector<PairRow> rows;
  };
  std::vector<Block> blocks;
  for (const int ch : numbers) {
    page.GroupSelected((ch - 1) / 16);
    page.MemberSelected((ch - 1) % 16);
    auto list = [&](int k) {
      const EditorList& l = page.List(k);
      const std::string value = l.selected >= 0 && l.selected < static_cast<int>(l.items.size())
                                    ? l.items[static_cast<std::size_t>(l.selected)]
                                    : std::string();
      return Pair{page.ListLabel(k), value};
    };
    auto check = [&](int k) { return Pair{page.CheckLabel(k), w.T(page.Check(k) == 1 ? kKeyOn : kKeyOff)}; };
    // The heading names the group and the channel's number in the whole
    // radio (1..128), as the report has always printed it.
    blocks.push_back(Block{w.T(editor::kKeyGroup) + " " + std::to_string(GroupIndexOf(ch) + 1) + "   " +
                               w.T(editor::kKeyMember) + " " + std::to_string(ch),
                           {
                               {{page.RxLabel(), page.RxText()}, {page.TxLabel(), page.TxText()}},
                               {list(0), list(1)},
                               {list(2), list(3)},
                               {list(4), list(5)},
                               {list(6), list(7)},
                               {list(8), list(10)},
                               {list(9)},
                               {check(0), check(1)},
                               {check(2), check(5)},
                               {check(3), check(4)},
                               {check(6)},
                           }});
  }
  std::vector<PairRow> all;
  for (const Block& b : blocks) all.insert(all.end(), b.rows.begin(), b.rows.end());
  const std::vector<Column> columns = w.FitColumns(all, {{0.10, 0.30}, {0.55, 0.75}});

  w.StartSection(Section::Channels);
  int onPage = 0;
  for (const Block& b : blocks) {
    // The heading, the fields and the blank line after them stay together.
    const int lines = static_cast<int>(b.rows.size()) + 2;
    if (onPage == kDetailChannelsPerPage || (onPage > 0 && w.LinesLeft() < lines - 1)) {
      w.EndPage();
      w.StartPage();
      onPage = 0;
    }
    w.Put(b.heading, 0.05, w.Body(), true);
    w.NewLine();
    for (const PairRow& row : b.rows) w.PutPairs(row, columns, false);
    w.NewLine();
    ++onPage;
  }
  w.EndPage();
  if (page.Loaded()) page.Unload();
}

// Opens a feature page of the copy; its opening rules run on the copy only.
std::unique_ptr<FeaturePage> OpenFeature(const char* name, FeatureContext& ctx) {
  auto page = CreateFeaturePage(name, ctx);
  if (page) page->Open();
  return page;
}

void PrintOptions(Writer& w, FeatureContext& ctx) {
  auto page = OpenFeature(kWindowOptional, ctx);
  // The page's fields in the report's order.
  std::vector<const fields::Field*> order;
  for (const FeatureControl& c : page->Controls())
    if (c.entry && c.entry->printRow > 0) order.push_back(c.entry);
  std::sort(order.begin(), order.end(), [](const auto* a, const auto* b) { return a->printRow < b->printRow; });
  std::vector<Pair> pairs;
  for (const fields::Field* field : order) {
    const int id = page->FindField(field->name);
    if (id >= 0) pairs.push_back(ShownPair(*page, id, ctx.texts));
  }
  const std::vector<PairRow> rows = TwoPerLine(pairs);
  w.StartSection(Section::Options);
  w.PutTable(rows, w.FitColumns(rows, {{0.0, 0.35}, {0.44, 0.75}}), true);
  w.EndPage();
  page->Close();
}

void PrintDtmf(Writer& w, FeatureContext& ctx) {
  auto page = OpenFeature(kWindowDtmf, ctx);
  auto& d = static_cast<FrmDTMF&>(*page);
  std::vector<int> ids;
  for (int k = 0; k < 5; ++k) ids.push_back(d.ListId(k));
  ids.push_back(d.SideToneId());
  for (int k = 5; k < dtmf::kListCount; ++k) ids.push_back(d.ListId(k));
  ids.push_back(d.IdBoxId());
  for (int k = 0; k < dtmf::kCodeBoxes; ++k) ids.push_back(d.CodeBoxId(k));
  std::vector<Pair> settings;
  for (int id : ids) settings.push_back(ShownPair(d, id, ctx.texts));
  std::vector<Pair> groups;
  for (int n = 1; n <= dtmf::kGroupBoxes; ++n) {
    const FeatureControl& c = d.At(d.GroupBoxId(n));
    groups.push_back(Pair{c.label.empty() ? std::to_string(n) : c.label, c.text});
  }
  const std::vector<PairRow> first = TwoPerLine(settings), second = TwoPerLine(groups);
  std::vector<PairRow> all = first;
  all.insert(all.end(), second.begin(), second.end());
  const std::vector<Column> columns = w.FitColumns(all, {{0.10, 0.35}, {0.55, 0.75}});
  w.StartSection(Section::Dtmf);
  w.PutTable(first, columns, false);
  w.NewLine();
  w.PutTable(second, columns, false);
  w.EndPage();
  page->Close();
}

void PrintKeys(Writer& w, FeatureContext& ctx) {
  auto page = OpenFeature(kWindowKeys, ctx);
  auto& k = static_cast<FrmKeySet&>(*page);
  const std::vector<PairRow> times = {{ShownPair(k, k.LongTimeId(), ctx.texts)},
                                      {ShownPair(k, k.AlarmTimeId(), ctx.texts)}};
  std::vector<std::vector<PairRow>> frames;
  for (int frame = 0; frame < 2; ++frame)
    frames.push_back({{ShownPair(k, k.FunctionListId(frame * 2), ctx.texts)},
                      {ShownPair(k, k.FunctionListId(frame * 2 + 1), ctx.texts)}});
  std::vector<PairRow> all = times;
  for (const auto& f : frames) all.insert(all.end(), f.begin(), f.end());
  const std::vector<Column> columns = w.FitColumns(all, {{0.0, 0.35}});
  w.StartSection(Section::Keys);
  w.PutTable(times, columns, true);
  for (std::size_t frame = 0; frame < frames.size(); ++frame) {
    w.NewLine();
    w.Room(3);
    if (frame < k.Tabs().size()) w.Put(k.Tabs()[frame], 0.10, w.Body(), true);
    w.NewLine();
    w.PutTable(frames[frame], columns, true);
  }
  w.EndPage();
  page->Close();
}

void PrintScan(Writer& w, FeatureContext& ctx) {
  auto page = OpenFeature(kWindowScan, ctx);
  auto& s = static_cast<FrmScan&>(*page);
  auto one = [&](int id) { return PairRow{ShownPair(s, id, ctx.texts)}; };
  const std::vector<PairRow> before = {one(s.ListId(0)), one(s.ListId(1))};
  std::vector<PairRow> priority;
  for (int g : {2, 4})
    priority.push_back({{s.At(s.ListId(g)).label, s.At(s.ListId(g)).Shown() + "  -  " + s.At(s.ListId(g + 1)).Shown()}});
  std::vector<PairRow> after;
  for (int k = 6; k < scan::kListCount; ++k) after.push_back(one(s.ListId(k)));
  after.push_back(one(s.ToneId()));
  std::vector<PairRow> plain = before;
  plain.insert(plain.end(), after.begin(), after.end());
  const std::vector<Column> columns = w.FitColumns(plain, {{0.0, 0.35}});
  // The priority channels stand further right, and never left of the others.
  std::vector<Column> shifted = w.FitColumns(priority, {{0.0, 0.45}});
  shifted[0].value = std::max(shifted[0].value, columns[0].value);
  w.StartSection(Section::Scan);
  w.PutTable(before, columns, true);
  w.PutTable(priority, shifted, true);
  w.PutTable(after, columns, true);
  w.EndPage();
  page->Close();
}

void PrintAlert(Writer& w, FeatureContext& ctx) {
  auto page = OpenFeature(kWindowAlert, ctx);
  std::vector<PairRow> rows;
  for (int list : {10, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9}) rows.push_back({ShownPair(*page, list, ctx.texts)});
  w.StartSection(Section::Alert);
  w.PutTable(rows, w.FitColumns(rows, {{0.0, 0.35}}), true);
  w.EndPage();
  page->Close();
}

void PrintMessage(Writer& w, FeatureContext& ctx) {
  auto page = OpenFeature(kWindowMessage, ctx);
  w.StartSection(Section::Message);
  for (int i = 0; i < page->Count(); ++i) {
    w.Room(1);
    w.Put(page->At(i).Shown(), 0.10);
    w.NewLine();
  }
  w.EndPage();
  page->Close();
}

// The radio information page's own lines: what the page shows, the dealer
// boxes under the caption of their frame.
void PrintInfo(Writer& w, const Document& doc, const TextSource& texts) {
  RadioInfoPageModel page(doc.info, texts);
  page.ShowByData();
  std::vector<Pair> pairs;
  for (const auto& line : page.Lines()) pairs.push_back(Pair{line.label, line.value});
  const std::vector<PairRow> rows = OnePerLine(pairs);
  const std::vector<Column> columns = w.FitColumns(rows, {{0.10, 0.35}});
  const auto dealer = rows.end() - RadioInfoPageModel::kDealerLines;
  w.StartSection(Section::Info);
  w.PutTable(std::vector<PairRow>(rows.begin(), dealer), columns, false);
  w.NewLine();
  w.Room(2);
  w.Put(page.DealerCaption(), 0.05, w.Body(), true);
  w.NewLine();
  w.PutTable(std::vector<PairRow>(dealer, rows.end()), columns, false);
  w.EndPage();
}

}  // namespace

bool Choices::Any() const { return std::any_of(sections.begin(), sections.end(), [](bool b) { return b; }); }

const char* SectionName(Section section) { return kSectionNames[static_cast<int>(section)]; }

bool SectionOfName(const std::string& name, Section& section) {
  for (int i = 0; i < kSectionCount; ++i)
    if (name == kSectionNames[i]) {
      section = static_cast<Section>(i);
      return true;
    }
  return false;
}

double EstimatedMetrics::Width(const std::string& text, double size, bool bold) const {
  double ems = 0;
  for (const unsigned char c : text) {
    if (c < 0x80) ems += 0.6;
    else if (c >= 0xC0) ems += 1.0;  // the lead byte of a wider character
  }
  return ems * size * (bold ? 1.05 : 1.0);
}

double EstimatedMetrics::LineHeight(double size, bool) const { return 1.25 * size; }

Report BuildReport(const Document& doc, const Ui& ui, const Choices& choices, const Area& area,
                   const std::string& dateTime, const TextMetrics& metrics) {
  Report report;
  // The pages run their opening rules on a copy: printing changes nothing.
  Document copy = doc;
  Writer w(report, area, ui.texts, copy, dateTime, metrics, BodySize(choices, area, metrics));
  FeatureContext ctx{copy, ui.texts, false, nullptr};
  auto chosen = [&](Section s) { return choices.sections[static_cast<std::size_t>(s)]; };
  if (chosen(Section::Channels)) {
    if (choices.details) PrintChannelDetails(w, copy, ui);
    else PrintChannelTable(w, copy, ui);
  }
  if (chosen(Section::Options)) PrintOptions(w, ctx);
  if (chosen(Section::Dtmf)) PrintDtmf(w, ctx);
  if (chosen(Section::Keys)) PrintKeys(w, ctx);
  if (chosen(Section::Scan)) PrintScan(w, ctx);
  if (chosen(Section::Alert)) PrintAlert(w, ctx);
  if (chosen(Section::Message)) PrintMessage(w, ctx);
  if (chosen(Section::Info)) PrintInfo(w, copy, ui.texts);
  return report;
}

std::string ReportText(const Report& report) {
  std::string out;
  for (std::size_t p = 0; p < report.pages.size(); ++p) {
    out += "=== page " + std::to_string(p + 1) + "\n";
    double y = -1;
    for (const Item& item : report.pages[p].items) {
      if (y >= 0 && item.y != y) out += "\n";
      else if (y >= 0) out += " | ";
      out += item.text;
      y = item.y;
    }
    out += "\n";
  }
  return out;
}

}  // namespace tq::report
