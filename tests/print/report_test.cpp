// The report's pages, built without a printer: pagination, the page header
// and footer, the fixed order of the sections, and a document that printing
// leaves as it was.
#include <gtest/gtest.h>

#include <algorithm>

#include "print/core/Report.h"
#include "support/FakeUi.h"

namespace tq::report {
namespace {

struct ReportFixture : ::testing::Test {
  fakes::FakeUi fui;
  Document doc;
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
    return BuildReport(doc, fui.ui, choices, Area{}, "2026-01-02    03:04:05");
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

TEST_F(ReportFixture, ChannelPagesFollowTheRowsPerPage) {
  struct Case {
    int channels;
    bool details;
    std::size_t pages;
  };
  for (const Case& c : {Case{57, false, 2}, Case{57, true, 12}, Case{56, false, 1}, Case{5, true, 1},
                        Case{6, true, 2}, Case{128, false, 3}, Case{0, false, 1}, Case{0, true, 1}}) {
    PutChannels(c.channels);
    const Report r = Build({Section::Channels}, c.details);
    EXPECT_EQ(r.pages.size(), c.pages) << c.channels << " channels, details " << c.details;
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
    if (i.text != "- 1 -") EXPECT_LT(i.y, 0.96) << i.text;  // above the footer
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
        if (i.align == Align::Left) EXPECT_LE(i.x + i.maxWidth, 1.0 + 1e-9) << i.text;
        if (i.align == Align::Right) EXPECT_GE(i.x - i.maxWidth, -1e-9) << i.text;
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
