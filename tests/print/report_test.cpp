// The report's pages, built without a printer: pagination by the font's line
// height, the page header and footer, the fixed order of the sections, label
// columns as wide as their labels, and a document that printing leaves as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "app/core/LanguageTexts.h"
#include "model/NewDocument.h"
#include "print/core/Report.h"
#include "support/FakeUi.h"

namespace tq::report {
namespace {

// A font of fixed measures: every character half the size wide, lines
// `em` times the size apart.
struct TestMetrics : TextMetrics {
  double em = 1.0;
  explicit TestMetrics(double lineEm) : em(lineEm) {}
  double Width(const std::string& text, double size, bool) const override { return 0.5 * size * text.size(); }
  double LineHeight(double size, bool) const override { return em * size; }
};

struct ReportFixture : ::testing::Test {
  fakes::FakeUi fui;
  Document doc;
  TestMetrics metrics{1.0};
  ReportFixture() { doc.band = BandLimits{400, 480}; }

  void PutChannels(int count) {
    RadioImage& img = doc.working;
    img.ChannelCount = 0;
    for (int n = 1; n <= count; ++n) {
      ChannelRecord c;
      c.ChNo = static_cast<Integer>(n);
      c.RxFre = std::to_string(43000000 + n * 1250);
      img.Channels[static_cast<std::size_t>(img.ChannelCount++)] = c;
    }
  }
  Report Build(std::initializer_list<Section> sections, bool details = false) {
    Choices choices;
    for (Section s : sections) choices.sections[static_cast<std::size_t>(s)] = true;
    choices.details = details;
    return BuildReport(doc, fui.ui, choices, Area{}, "2026-01-02    03:04:05", metrics);
  }
};

bool Has(const Page& page, const std::string& text) {
  return std::any_of(page.items.begin(), page.items.end(), [&](const Item& i) { return i.text == text; });
}

// The text at the bottom of a page.
const Item& Footer(const Page& page) {
  return *std::max_element(page.items.begin(), page.items.end(),
                           [](const Item& a, const Item& b) { return a.y < b.y; });
}

// 56 table rows or 5 channels with details a page, whatever the font's line
// height: the body's size is derived from the page so that they fit, and
// lines stand a whole line height apart (on A4 with lines 1.25 of the size
// the body is about 8.5 points with details). Only a page too small for the
// smallest size takes fewer.
TEST_F(ReportFixture, ChannelPagesKeepTheirRowsAndLinesNeverTouch) {
  struct Case {
    double em;
    int channels;
    bool details;
    std::size_t pages;
    double height = Area{}.height;
  };
  for (const Case& c : {Case{1.0, 57, false, 2}, Case{1.0, 57, true, 12}, Case{1.0, 56, false, 1},
                        Case{1.0, 5, true, 1}, Case{1.0, 6, true, 2}, Case{1.0, 128, false, 3},
                        Case{1.0, 0, false, 1}, Case{1.0, 0, true, 1}, Case{1.25, 56, false, 1},
                        Case{1.25, 57, false, 2}, Case{1.25, 128, false, 3}, Case{1.25, 5, true, 1},
                        Case{1.25, 6, true, 2}, Case{1.25, 57, true, 12}, Case{1.4, 57, true, 12},
                        // A page of 300 points: 6-point lines, fewer rows.
                        Case{1.25, 57, true, 29, 300}, Case{1.25, 57, false, 3, 300}}) {
    SCOPED_TRACE(std::to_string(c.channels) + " channels, details " + std::to_string(c.details) + ", lines " +
                 std::to_string(c.em) + ", height " + std::to_string(c.height));
    metrics.em = c.em;
    PutChannels(c.channels);
    Choices choices;
    choices.sections[static_cast<std::size_t>(Section::Channels)] = true;
    choices.details = c.details;
    Area area;
    area.height = c.height;
    const Report r = BuildReport(doc, fui.ui, choices, area, "2026-01-02    03:04:05", metrics);
    EXPECT_EQ(r.pages.size(), c.pages);
    double body = 0;
    for (const Page& p : r.pages) {
      std::vector<std::pair<double, double>> lines;  // top and size of each line
      for (const Item& i : p.items) {
        if (i.size < 20) body = std::max(body, i.size);
        lines.emplace_back(i.y, i.size);
      }
      std::sort(lines.begin(), lines.end());
      for (std::size_t k = 1; k < lines.size(); ++k) {
        if (lines[k].first == lines[k - 1].first) continue;
        // Lines stand at least the line height of the one above apart.
        EXPECT_GE(lines[k].first - lines[k - 1].first, c.em * lines[k - 1].second / c.height - 1e-9);
      }
      // The last line ends above the footer.
      const double last = lines[lines.size() - 2].first;
      EXPECT_LE(last + c.em * body / c.height, 0.96 + 1e-9);
    }
    EXPECT_LE(body, 10.0);
    EXPECT_GE(body, 6.0);
  }
}

TEST_F(ReportFixture, FiftySevenChannelsSplitFiftySixAndOne) {
  PutChannels(57);
  const Report r = Build({Section::Channels});
  ASSERT_EQ(r.pages.size(), 2u);
  // Every row prints its receive frequency as the table shows it.
  auto rows = [](const Page& p) {
    return std::count_if(p.items.begin(), p.items.end(),
                         [](const Item& i) { return i.text.rfind("430.", 0) == 0 && i.text.size() == 9; });
  };
  EXPECT_EQ(rows(r.pages[0]), 56 * 2);  // receive and transmit column
  EXPECT_EQ(rows(r.pages[1]), 1 * 2);
  EXPECT_TRUE(Has(r.pages[1], "430.71250"));  // channel 57
  for (const Item& i : r.pages[0].items)
    if (i.text != "- 1 -") {
      EXPECT_LT(i.y, 0.96) << i.text;  // above the footer
    }
}

TEST_F(ReportFixture, NoChannelsGiveOnePageWithHeaderTitleAndFooter) {
  PutChannels(0);
  for (bool details : {false, true}) {
    const Report r = Build({Section::Channels}, details);
    ASSERT_EQ(r.pages.size(), 1u);
    const Page& p = r.pages[0];
    EXPECT_TRUE(Has(p, "T29221"));
    EXPECT_TRUE(Has(p, "2026-01-02    03:04:05"));
    EXPECT_TRUE(Has(p, "T29222"));
    EXPECT_TRUE(Has(p, "T29223"));
    EXPECT_TRUE(Has(p, "T29220"));
    EXPECT_TRUE(Has(p, "new.dat"));
    EXPECT_TRUE(Has(p, "T29250"));
    EXPECT_EQ(Footer(p).text, "- 1 -");
    EXPECT_EQ(p.items.size(), 10u) << ReportText(r);  // nothing else
  }
}

TEST_F(ReportFixture, DtmfAlonePrintsOnePageWithTheGroupCodesOnEightLines) {
  for (int n = 1; n <= 16; ++n) {
    DtmfCode& code = doc.working.Settings.Dtmf.CodeTable[static_cast<std::size_t>(n)];
    const std::string digits = "9" + std::to_string(100 + n);
    code.Code = digits;
    code.Length = static_cast<Integer>(digits.size());
  }
  const Report r = Build({Section::Dtmf});
  ASSERT_EQ(r.pages.size(), 1u);
  std::vector<double> lines;
  for (int n = 1; n <= 16; ++n) {
    const std::string digits = "9" + std::to_string(100 + n);
    const auto it = std::find_if(r.pages[0].items.begin(), r.pages[0].items.end(),
                                 [&](const Item& i) { return i.text == digits; });
    ASSERT_NE(it, r.pages[0].items.end()) << digits << "\n" << ReportText(r);
    if (n % 2 == 0) EXPECT_EQ(it->y, lines.back()) << "codes " << n - 1 << " and " << n << " share a line";
    else lines.push_back(it->y);
  }
  EXPECT_EQ(lines.size(), 8u);
  EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end()));
}

TEST_F(ReportFixture, SectionsComeInTheFixedOrderAndNumberTheirPages) {
  PutChannels(60);
  const Report r = Build({Section::Info, Section::Message, Section::Alert, Section::Scan, Section::Keys,
                          Section::Dtmf, Section::Options, Section::Channels});
  ASSERT_EQ(r.pages.size(), 9u);  // channels take two
  const char* titles[] = {"T29250", "T29250", "T29251", "T29252", "T29253", "T29254", "T29255", "T29256", "T29257"};
  for (std::size_t p = 0; p < r.pages.size(); ++p) {
    EXPECT_TRUE(Has(r.pages[p], titles[p])) << "page " << p + 1;
    EXPECT_EQ(Footer(r.pages[p]).text, "- " + std::to_string(p + 1) + " -");
  }
}

// Labels take the width they need: in both languages' real texts, nothing in
// any section is wider than the room it is given (nothing is drawn smaller),
// and no two texts of a line run into each other.
TEST_F(ReportFixture, EveryTextHasTheRoomItNeedsInBothLanguages) {
  PutChannels(20);
  const EstimatedMetrics estimated;
  const Area area;
  for (const char* file : {"english.ini", "chinese.ini"}) {
    const LanguageTexts texts(std::string(TQ_SOURCE_DIR) + "/dist/program/language/" + file);
    const Ui ui{texts, fui.messages};
    Choices all;
    all.sections.fill(true);
    for (bool details : {false, true}) {
      all.details = details;
      for (const Page& p : BuildReport(doc, ui, all, area, "2026-01-02    03:04:05", estimated).pages) {
        struct Span {
          double left, right, y;
          std::string text;
        };
        std::vector<Span> spans;
        for (const Item& i : p.items) {
          const double w = estimated.Width(i.text, i.size, i.bold) / area.width;
          EXPECT_LE(w, i.maxWidth + 1e-9) << file << ": " << i.text;
          const double left = i.align == Align::Left ? i.x : i.align == Align::Right ? i.x - w : i.x - w / 2;
          spans.push_back(Span{left, left + w, i.y, i.text});
        }
        for (std::size_t a = 0; a < spans.size(); ++a)
          for (std::size_t b = a + 1; b < spans.size(); ++b)
            if (spans[a].y == spans[b].y && !spans[a].text.empty() && !spans[b].text.empty()) {
              EXPECT_TRUE(spans[a].right <= spans[b].left || spans[b].right <= spans[a].left)
                  << file << ": '" << spans[a].text << "' and '" << spans[b].text << "'";
            }
      }
    }
  }
}

// One value, one word: the scan skip of a channel reads the same in the
// table, in the report's table and in its channel details, in both languages.
TEST_F(ReportFixture, ScanSkipReadsTheSameInTheTableAndTheDetails) {
  PutChannels(2);
  doc.working.Channels[1].ScanSkip = 1;
  for (const char* file : {"english.ini", "chinese.ini"}) {
    const LanguageTexts texts(std::string(TQ_SOURCE_DIR) + "/dist/program/language/" + file);
    const Ui ui{texts, fui.messages};
    Choices choices;
    choices.sections[static_cast<std::size_t>(Section::Channels)] = true;
    // The table's column 7 (scan skip) holds the 9th printed cell of a row.
    const Page table = BuildReport(doc, ui, choices, Area{}, "now", metrics).pages.at(0);
    std::map<double, std::vector<const Item*>> lines;
    for (const Item& i : table.items) lines[i.y].push_back(&i);
    std::vector<std::string> tableSkip;
    for (auto& [y, items] : lines) {
      std::sort(items.begin(), items.end(), [](const Item* a, const Item* b) { return a->x < b->x; });
      if (items.size() == 10 && items[2]->text.rfind("430.", 0) == 0) tableSkip.push_back(items[7]->text);
    }
    choices.details = true;
    const Page details = BuildReport(doc, ui, choices, Area{}, "now", metrics).pages.at(0);
    std::vector<std::string> detailSkip;
    for (const Item& label : details.items)
      if (label.text == texts.Text(15014))
        for (const Item& value : details.items)
          if (value.y == label.y && value.x > label.x && value.x < label.x + 0.4) detailSkip.push_back(value.text);
    const std::vector<std::string> words{texts.Text(16040), texts.Text(16041)};  // the check's off and on
    EXPECT_EQ(tableSkip, words) << file;
    EXPECT_EQ(detailSkip, words) << file;
  }
}

// The radio information section prints the page's lines: the radio's values
// after a read, and the labels alone for the defaults of a new document.
TEST_F(ReportFixture, TheRadioInformationIsWhatItsPageShows) {
  ClearDocument(doc, CalendarDate{2026, 3, 9});
  const std::string text = ReportText(Build({Section::Info}));
  for (const std::string& defaultValue :
       {std::string("0595"), std::string("03-1-E-1"), std::string("001A"), std::string("MV734G"),
        ShortDateText(CalendarDate{2026, 3, 9})})
    EXPECT_EQ(text.find(defaultValue), std::string::npos) << defaultValue << "\n" << text;
  EXPECT_NE(text.find("T21002 | \nT21003 | \nT21004 | \n"), std::string::npos) << text;  // labels alone

  doc.info.AreaCode = "0001";
  doc.info.SerialNumber = std::string("SN-42") + '\0';
  doc.info.Seller = std::string("RADIOSIM") + '\0';
  doc.info.FromRadio = true;
  const std::string read = ReportText(Build({Section::Info}));
  for (const char* line : {"T21002 | 0001\n", "T21007 | SN-42\n", "T21016 | RADIOSIM\n", "T21005 | MV734G\n",
                           "T21006 | 400 - 480 MHz\n", "T21011 T21012 | \nT21001\nT21013 | \n"})
    EXPECT_NE(read.find(line), std::string::npos) << line << "\n" << read;
}

TEST_F(ReportFixture, TheOptionalFeaturesEndWithInhibitRadioReset) {
  doc.working.ResetInhibit = 1;
  const std::string text = ReportText(Build({Section::Options}));
  EXPECT_NE(text.find("T16036 | T16041\n"), std::string::npos) << text;
  doc.working.ResetInhibit = 0;
  EXPECT_NE(ReportText(Build({Section::Options})).find("T16036 | T16040\n"), std::string::npos);
}

TEST_F(ReportFixture, PrintingLeavesTheDocumentAsItWas) {
  PutChannels(20);
  // Values that the pages' opening rules would store differently.
  doc.working.Settings.Scan[0] = 7;
  doc.working.Settings.Features.SquelchLevel = 42;
  doc.working.Channels[0].BusyLock = 9;
  const Document before = doc;
  Choices all;
  all.sections.fill(true);
  for (bool details : {false, true}) {
    all.details = details;
    BuildReport(doc, fui.ui, all, Area{}, "now");
    EXPECT_TRUE(before.working == doc.working);
    EXPECT_TRUE(before.workingSide == doc.workingSide);
  }
}

TEST_F(ReportFixture, EveryTextStaysOnThePage) {
  PutChannels(10);
  Choices all;
  all.sections.fill(true);
  for (bool details : {false, true}) {
    all.details = details;
    for (const Page& p : BuildReport(doc, fui.ui, all, Area{}, "now").pages)
      for (const Item& i : p.items) {
        EXPECT_GE(i.y, 0.0);
        EXPECT_LE(i.y, 0.97);
        EXPECT_GT(i.maxWidth, 0.0) << i.text;
        if (i.align == Align::Left) {
          EXPECT_LE(i.x + i.maxWidth, 1.0 + 1e-9) << i.text;
        }
        if (i.align == Align::Right) {
          EXPECT_GE(i.x - i.maxWidth, -1e-9) << i.text;
        }
      }
  }
}

TEST(ReportSections, NamesRoundTrip) {
  for (int i = 0; i < kSectionCount; ++i) {
    Section s;
    ASSERT_TRUE(SectionOfName(SectionName(static_cast<Section>(i)), s));
    EXPECT_EQ(static_cast<int>(s), i);
  }
  Section s;
  EXPECT_FALSE(SectionOfName("Channels", s));
  EXPECT_FALSE(SectionOfName("", s));
}

}  // namespace
}  // namespace tq::report
