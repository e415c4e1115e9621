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
constexpr double kLineSpacing = 1.25;  // line pitch per point of font size
constexpr double kTop = 0.02, kFooterY = 0.97, kBottom = 0.95;
constexpr double kLabelGap = 0.02;     // a label ends this far left of its value
// The value column of the header lines, and the right-hand value column of
// the two-pair lines (DTMF, channel details): far enough right that the
// longest labels keep their size.
constexpr double kHeaderValue = 0.28;
constexpr double kRightValue = 0.80;


// Lays out the pages of one report: the current page, its line position and
// the page count.
class Writer {
 public:
  Writer(Report& report, const Area& area, const TextSource& texts, const Document& doc, std::string dateTime)
      : report_(report), area_(area), texts_(texts), doc_(doc), dateTime_(std::move(dateTime)) {}

  std::string T(int key) const { return texts_.Text(key); }

  // Starts a page: the page header and the section title.
  void StartPage(Section section) {
    report_.pages.emplace_back();
    y_ = kTop;
    Put(T(kKeyTitle), 0.5, 25, true, Align::Center);
    NewLine(25);
    Put(dateTime_, 0.75, 10, true);
    NewLine();
    const std::pair<int, std::string> lines[] = {{kKeyModelLabel, DisplayModelName(doc_.modelName)},
                                                 {kKeyBandLabel, doc_.bandText},
                                                 {kKeyFileLabel, doc_.fileName}};
    for (const auto& [key, value] : lines) {
      Put(T(key), 0.08, 10, true, Align::Left, kHeaderValue - 0.09);
      Put(value, kHeaderValue, 10, true, Align::Left, 1 - kHeaderValue);
      NewLine();
    }
    Put(T(kKeySectionBase + static_cast<int>(section)), 0.05, 10, true);
    NewLine();
    NewLine();
  }

  // The page number, centred at the foot of the page.
  void EndPage() {
    Item footer;
    footer.text = "- " + std::to_string(report_.pages.size()) + " -";
    footer.x = 0.5;
    footer.y = kFooterY;
    footer.align = Align::Center;
    report_.pages.back().items.push_back(std::move(footer));
  }

  void Put(std::string text, double x, double size = 10, bool bold = false, Align align = Align::Left,
           double maxWidth = -1) {
    Item item;
    item.text = std::move(text);
    item.x = x;
    item.y = y_;
    item.size = size;
    item.bold = bold;
    item.align = align;
    if (maxWidth > 0) item.maxWidth = maxWidth;
    else item.maxWidth = align == Align::Left ? 1 - x : align == Align::Right ? x : 1;
    report_.pages.back().items.push_back(std::move(item));
  }

  // A label ending just left of column c and its value starting at c; the
  // label may take the width from `from` on.
  void LabelValue(double c, const std::string& label, const std::string& value, double from = 0,
                  double valueWidth = -1) {
    Put(label, c - kLabelGap, 10, false, Align::Right, c - kLabelGap - from);
    Put(value, c, 10, false, Align::Left, valueWidth);
  }
  // A label starting at lx and its value starting at vx.
  void LabelAt(double lx, double vx, const std::string& label, const std::string& value, double valueWidth = -1) {
    Put(label, lx, 10, false, Align::Left, vx - kLabelGap - lx);
    Put(value, vx, 10, false, Align::Left, valueWidth);
  }

  void NewLine(double size = 10) { y_ += Pitch(size); }
  // Line pitch of a font size, as a fraction of the height.
  double Pitch(double size = 10) const { return size * kLineSpacing / area_.height; }
  // Sets the line pitch so that `lines` more lines fit above the footer.
  double FitPitch(int lines) const {
    return std::min(Pitch(), (kBottom - y_) / std::max(1, lines));
  }
  void Advance(double pitch) { y_ += pitch; }

 private:
  Report& report_;
  const Area& area_;
  const TextSource& texts_;
  const Document& doc_;
  std::string dateTime_;
  double y_ = 0;
};

std::string CheckText(const TextSource& texts, bool on) { return texts.Text(on ? kKeyOn : kKeyOff); }

// The text a feature control shows; a check as the on/off text.
std::string Shown(const FeaturePage& page, int id, const TextSource& texts) {
  const FeatureControl& c = page.At(id);
  if (c.kind == ControlKind::Check) return CheckText(texts, c.checked);
  return c.Shown();
}

// Channels, in channel order, as the channel table shows them.
void PrintChannelTable(Writer& w, Document& doc, const Ui& ui) {
  Habits habits;
  ChannelStore store(doc, ui, habits);
  QuietChannelsHost host{false};
  QuietPageTimers timers;
  frmCommChInfo page(store, host, timers);
  page.Load();
  struct Row {
    int group;
    std::array<std::string, 9> cells;
  };
  std::vector<Row> rows;
  static constexpr int kColumns[9] = {0, 1, 2, 4, 5, 6, 7, 8, 9};
  for (int g = 0; g < 8; ++g) {
    page.GroupSelected(g);
    for (int r = 1; r <= 16; ++r) {
      if (store.FindChannel(ChannelNumber(g, r)) < 0) continue;
      Row row{g + 1, {}};
      for (int i = 0; i < 9; ++i) row.cells[static_cast<std::size_t>(i)] = page.Cell(r, kColumns[i]);
      rows.push_back(std::move(row));
    }
  }
  // Where the group number and table columns 0..9 stand.
  static constexpr double kX[11] = {0.05, 0.11, 0.17, 0.28, 0, 0.39, 0.48, 0.57, 0.66, 0.75, 0.85};
  auto width = [](int column) {
    const double next = column == 9 ? 1.0 : kX[column + (column == 2 ? 3 : 2)];
    return next - kX[column + 1] - 0.005;
  };
  const std::size_t pages = (rows.size() + kChannelRowsPerPage - 1) / kChannelRowsPerPage;
  for (std::size_t p = 0; p < std::max<std::size_t>(pages, 1); ++p) {
    w.StartPage(Section::Channels);
    if (!rows.empty()) {
      w.Put(w.T(table::kKeyGroupLabel), kX[0], 10, true, Align::Left, kX[1] - kX[0]);
      for (int c : {1, 4, 6, 8}) w.Put(page.Cell(0, c), kX[c + 1], 10, true);
      w.NewLine();
      for (int c : {0, 2, 5, 7, 9}) w.Put(page.Cell(0, c), kX[c + 1], 10, true);
      w.NewLine();
    }
    const std::size_t first = p * kChannelRowsPerPage;
    const std::size_t last = std::min(rows.size(), first + kChannelRowsPerPage);
    const double pitch = w.FitPitch(static_cast<int>(kChannelRowsPerPage));
    for (std::size_t i = first; i < last; ++i) {
      w.Put(std::to_string(rows[i].group), kX[0], 10, false, Align::Left, kX[1] - kX[0]);
      for (int k = 0; k < 9; ++k) {
        const int column = kColumns[k];
        w.Put(rows[i].cells[static_cast<std::size_t>(k)], kX[column + 1], 10, false, Align::Left, width(column));
      }
      w.Advance(pitch);
    }
    w.EndPage();
  }
  page.Unload();
}

// Channels with every field, as the channel editor shows them.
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
  constexpr int kLinesPerChannel = 12;
  const std::size_t pages = (numbers.size() + kDetailChannelsPerPage - 1) / kDetailChannelsPerPage;
  for (std::size_t p = 0; p < std::max<std::size_t>(pages, 1); ++p) {
    w.StartPage(Section::Channels);
    const double pitch = w.FitPitch(kDetailChannelsPerPage * (kLinesPerChannel + 1));
    const std::size_t first = p * kDetailChannelsPerPage;
    const std::size_t last = std::min(numbers.size(), first + kDetailChannelsPerPage);
    for (std::size_t i = first; i < last; ++i) {
      const int ch = numbers[i];
      page.GroupSelected((ch - 1) / 16);
      page.MemberSelected((ch - 1) % 16);
      w.Put(w.T(editor::kKeyGroup) + " " + std::to_string((ch - 1) / 16 + 1) + "   " + w.T(editor::kKeyMember) +
                " " + std::to_string(ch),
            0.05, 10, true);
      w.Advance(pitch);
      auto list = [&](int k) {
        const EditorList& l = page.List(k);
        const std::string value = l.selected >= 0 && l.selected < static_cast<int>(l.items.size())
                                      ? l.items[static_cast<std::size_t>(l.selected)]
                                      : std::string();
        return std::pair<std::string, std::string>{page.ListLabel(k), value};
      };
      auto check = [&](int k) {
        return std::pair<std::string, std::string>{page.CheckLabel(k), w.T(page.Check(k) == 1 ? kKeyOn : kKeyOff)};
      };
      using Pair = std::pair<std::string, std::string>;
      const std::vector<std::pair<Pair, Pair>> lines = {
          {{page.RxLabel(), page.RxText()}, {page.TxLabel(), page.TxText()}},
          {list(0), list(1)},
          {list(2), list(3)},
          {list(4), list(5)},
          {list(6), list(7)},
          {list(8), list(10)},
          {list(9), {}},
          {check(0), check(1)},
          {check(2), check(5)},
          {check(3), check(4)},
          {check(6), {}},
      };
      for (const auto& [left, right] : lines) {
        w.LabelAt(0.10, 0.30, left.first, left.second, 0.24);
        if (!right.first.empty()) w.LabelAt(0.55, kRightValue, right.first, right.second, 1 - kRightValue);
        w.Advance(pitch);
      }
      w.Advance(pitch);
    }
    w.EndPage();
  }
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
  // The page's fields in the report's order (ResetInhibit is not printed).
  std::vector<const fields::Field*> rows;
  for (const FeatureControl& c : page->Controls())
    if (c.entry && c.entry->printRow > 0) rows.push_back(c.entry);
  std::sort(rows.begin(), rows.end(), [](const auto* a, const auto* b) { return a->printRow < b->printRow; });
  w.StartPage(Section::Options);
  int n = 0;
  for (const fields::Field* field : rows) {
    const int id = page->FindField(field->name);
    if (id < 0) continue;
    const bool right = n % 2 == 1;
    if (right) w.LabelValue(0.75, page->At(id).label, Shown(*page, id, ctx.texts), 0.44);
    else w.LabelValue(0.35, page->At(id).label, Shown(*page, id, ctx.texts), 0.0, 0.15);
    if (right) w.NewLine();
    ++n;
  }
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
  w.StartPage(Section::Dtmf);
  auto pairs = [&](const std::vector<std::pair<std::string, std::string>>& items) {
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (i % 2 == 0) w.LabelAt(0.10, 0.35, items[i].first, items[i].second, 0.19);
      else {
        w.LabelAt(0.55, kRightValue, items[i].first, items[i].second, 1 - kRightValue);
        w.NewLine();
      }
    }
    if (items.size() % 2 == 1) w.NewLine();
  };
  std::vector<std::pair<std::string, std::string>> settings;
  for (int id : ids) settings.emplace_back(d.At(id).label, Shown(d, id, ctx.texts));
  pairs(settings);
  w.NewLine();
  std::vector<std::pair<std::string, std::string>> groups;
  for (int n = 1; n <= dtmf::kGroupBoxes; ++n) {
    const FeatureControl& c = d.At(d.GroupBoxId(n));
    groups.emplace_back(c.label.empty() ? std::to_string(n) : c.label, c.text);
  }
  pairs(groups);
  w.EndPage();
  page->Close();
}

void PrintKeys(Writer& w, FeatureContext& ctx) {
  auto page = OpenFeature(kWindowKeys, ctx);
  auto& k = static_cast<FrmKeySet&>(*page);
  w.StartPage(Section::Keys);
  for (int id : {k.LongTimeId(), k.AlarmTimeId()}) {
    w.LabelValue(0.35, k.At(id).label, Shown(k, id, ctx.texts));
    w.NewLine();
  }
  for (int frame = 0; frame < 2; ++frame) {
    w.NewLine();
    if (static_cast<std::size_t>(frame) < k.Tabs().size()) w.Put(k.Tabs()[static_cast<std::size_t>(frame)], 0.10, 10, true);
    w.NewLine();
    for (int list : {frame * 2, frame * 2 + 1}) {
      const int id = k.FunctionListId(list);
      w.LabelValue(0.35, k.At(id).label, Shown(k, id, ctx.texts));
      w.NewLine();
    }
  }
  w.EndPage();
  page->Close();
}

void PrintScan(Writer& w, FeatureContext& ctx) {
  auto page = OpenFeature(kWindowScan, ctx);
  auto& s = static_cast<FrmScan&>(*page);
  w.StartPage(Section::Scan);
  auto one = [&](int id) {
    w.LabelValue(0.35, s.At(id).label, Shown(s, id, ctx.texts));
    w.NewLine();
  };
  one(s.ListId(0));
  one(s.ListId(1));
  for (int g : {2, 4}) {
    w.LabelValue(0.45, s.At(s.ListId(g)).label,
                 s.At(s.ListId(g)).Shown() + "  -  " + s.At(s.ListId(g + 1)).Shown());
    w.NewLine();
  }
  for (int k = 6; k < scan::kListCount; ++k) one(s.ListId(k));
  one(s.ToneId());
  w.EndPage();
  page->Close();
}

void PrintAlert(Writer& w, FeatureContext& ctx) {
  auto page = OpenFeature(kWindowAlert, ctx);
  w.StartPage(Section::Alert);
  for (int list : {10, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9}) {
    const int id = list;
    w.LabelValue(0.35, page->At(id).label, Shown(*page, id, ctx.texts));
    w.NewLine();
  }
  w.EndPage();
  page->Close();
}

void PrintMessage(Writer& w, FeatureContext& ctx) {
  auto page = OpenFeature(kWindowMessage, ctx);
  w.StartPage(Section::Message);
  for (int i = 0; i < page->Count(); ++i) {
    w.Put(page->At(i).Shown(), 0.10);
    w.NewLine();
  }
  w.EndPage();
  page->Close();
}

void PrintInfo(Writer& w, const Document& doc, const TextSource& texts) {
  RadioInfoPageModel page(doc.info, texts);
  page.ShowByData();
  // Without a radio-information read the page shows its labels only.
  const bool read = !(doc.info == RadioInfoRecord{});
  w.StartPage(Section::Info);
  auto box = [&](int i) {
    return std::pair<std::string, std::string>{texts.Text(page.BoxLabelKey(i)), read ? page.Box(i) : std::string()};
  };
  const std::vector<std::pair<std::string, std::string>> lines = {
      box(0), box(6), box(7), {texts.Text(21005), read ? page.ModelText() : std::string()},
      {texts.Text(21006), read ? page.BandText() : std::string()},
      box(1), box(2), box(3), box(5), box(4), box(8), box(9), box(10), box(11)};
  for (const auto& [label, value] : lines) {
    w.LabelAt(0.10, 0.35, label, value);
    w.NewLine();
  }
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

Report BuildReport(const Document& doc, const Ui& ui, const Choices& choices, const Area& area,
                   const std::string& dateTime) {
  Report report;
  // The pages run their opening rules on a copy: printing changes nothing.
  Document copy = doc;
  Writer w(report, area, ui.texts, copy, dateTime);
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
