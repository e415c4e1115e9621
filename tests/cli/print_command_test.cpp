// tq318 print: its options, and the PDF it writes read back with the
// poppler tools (pdfinfo, pdftotext, pdffonts).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <regex>

#include "CliProcess.h"
#include "cli/CliOptions.h"
#include "support/PdfText.h"
#include "support/TempDir.h"

namespace tq::cli {
namespace {

using Args = std::vector<std::string>;
using fakes::CommandOutput;
using fakes::HasPoppler;
using fakes::PdfPages;
using fakes::PdfText;

// Each test gets its own temporary directory and builds its data files by running the tool itself
// ("new", then "batch"), so any PDF produced comes from the real command path. Without poppler the
// whole fixture is skipped.
class PrintPdf : public ::testing::Test {
 protected:
  void SetUp() override {
    // GTEST_SKIP in SetUp skips the test body as well.
    if (!HasPoppler()) GTEST_SKIP() << "pdftotext and pdfinfo (poppler-utils) are not installed";
  }
  // A data file with channels 1..count.
  std::string DataFile(int count, const std::string& name = "radio.dat") {
    // Creates the file with "new" (model MV734G, band 0), then fills it with "batch".
    // --clear-outside empties every channel outside the given range.
    const std::string path = dir / name;
    // The empty-report test below checks that the header still shows the model TQ-318 and the band
    // 400 - 480 MHz for a file made this way.
    const clitest::RunResult made = clitest::RunTool({"new", "--model", "MV734G", "--band", "0", "-o", path, "-q"});
    // EXPECT rather than ASSERT is used here, because gtest's ASSERT only works in functions that
    // return void.
    EXPECT_EQ(made.exitCode, 0) << made.err;
    Args batch = {"batch", path, "--clear-outside", "-q"};
    // Channel n gets 440 MHz plus (n-1) steps of 12.5 kHz: channel 56 is 440.68750 and channel 57
    // is 440.70000. With a count of 0, only channel 128 is named and is given no frequency, so the
    // report has no channels.
    if (count > 0) batch.insert(batch.end(), {"--range", "1-" + std::to_string(count), "--rx", "440", "--rx-step", "12.5"});
    else batch.insert(batch.end(), {"--range", "128-128"});
    const clitest::RunResult filled = clitest::RunTool(batch);
    EXPECT_EQ(filled.exitCode, 0) << filled.err;
    return path;
  }
  clitest::RunResult Print(const std::string& data, const std::string& pdf, Args more = {}) {
    // -q is always passed so that progress output does not mix into the results. Extra arguments
    // are added after the fixed ones.
    Args args = {"print", data, "-o", pdf, "-q"};
    args.insert(args.end(), more.begin(), more.end());
    return clitest::RunTool(args);
  }
  fakes::TempDir dir;
};

TEST(PrintOptions, TheCommandLineLandsInTheRequest) {
  struct Case {
    Args args;
    std::vector<int> sections;
    bool details;
    bool letter;
  };
  // Section indexes run from 0 to 7: channels, options, dtmf, keys, scan, alert, message, info.
  // With no --sections, all eight are chosen. The indexes come out sorted whatever order the names
  // were given in, so "info,dtmf,channels" gives {0, 2, 7}.
  const Case cases[] = {
      {{"print", "f.dat", "-o", "r.pdf"}, {0, 1, 2, 3, 4, 5, 6, 7}, false, false},
      {{"print", "f.dat", "-o", "r.pdf", "--sections", "info,dtmf,channels", "--details"}, {0, 2, 7}, true, false},
      {{"--lang", "zh", "print", "f.dat", "--output=r.pdf", "--paper", "letter", "--sections=keys"}, {3}, false, true},
  };
  for (const Case& c : cases) {
    const ParseResult parsed = ParseArguments(c.args);
    ASSERT_TRUE(parsed.ok) << parsed.error;
    EXPECT_TRUE(parsed.options.Is("print"));
    EXPECT_EQ(parsed.options.file, "f.dat");
    EXPECT_EQ(parsed.options.output, "r.pdf");
    const PrintRequest& r = parsed.options.print;
    std::vector<int> chosen;
    // The chosen sections are turned into a list of indexes so a whole case can be compared in one
    // step.
    for (int i = 0; i < report::kSectionCount; ++i)
      if (r.choices.sections[static_cast<std::size_t>(i)]) chosen.push_back(i);
    EXPECT_EQ(chosen, c.sections);
    EXPECT_EQ(r.choices.details, c.details);
    EXPECT_EQ(r.letter, c.letter);
  }
  // --lang placed before the command still applies to print.
  EXPECT_EQ(ParseArguments({"--lang", "zh", "print", "f.dat", "-o", "r.pdf"}).options.language, Language::Chinese);
  EXPECT_TRUE(ParseArguments({"print", "--help"}).options.help);
}

TEST(PrintOptions, UsageErrors) {
  // Only refusal and a non-empty error are checked; the exact wording of print's errors is checked
  // in the options tests.
  const Args refused[] = {
      {"print"},
      {"print", "f.dat"},  // no -o
      {"print", "f.dat", "-o"},
      {"print", "f.dat", "-o", "r.pdf", "--sections", "channels,fm"},
      {"print", "f.dat", "-o", "r.pdf", "--sections", ""},
      {"print", "f.dat", "-o", "r.pdf", "--paper", "a5"},
      {"print", "f.dat", "-o", "r.pdf", "--lang", "de"},
      {"print", "f.dat", "-o", "r.pdf", "--details=yes"},
      {"print", "f.dat", "g.dat", "-o", "r.pdf"},
      {"print", "f.dat", "-o", "r.pdf", "--port", "/dev/ttyS0"},
  };
  for (const Args& args : refused) {
    const ParseResult parsed = ParseArguments(args);
    // The last argument is usually the one at fault, so it labels the failure.
    EXPECT_FALSE(parsed.ok) << args.back();
    EXPECT_FALSE(parsed.error.empty());
  }
}

TEST_F(PrintPdf, ChannelPagesWithAndWithoutDetails) {
  // 57 channels take 2 table pages (56 rows and 1). With details they take 12 pages, because 5 per
  // page fill 11 pages and channels 56 and 57 make the twelfth. No channels still gives one page.
  struct Case {
    int channels;
    bool details;
    int pages;
  };
  // 56 table rows or 5 channels with their details on a page, on A4 and on
  // Letter, in both languages: the font is sized to the page.
  for (const char* paper : {"a4", "letter"})
    for (const char* lang : {"en", "zh"})
      for (const Case& c : {Case{57, false, 2}, Case{57, true, 12}, Case{0, false, 1}}) {
        // The data file is named by channel count only, and each pass of the loop runs new and
        // batch on it again.
        const std::string data = DataFile(c.channels, "c" + std::to_string(c.channels) + ".dat");
        // This gives names such as "a4enc57.pdf" and "a4enc57d.pdf", which the checks after the
        // loop open.
        const std::string pdf = dir / (std::string(paper) + lang + "c" + std::to_string(c.channels) +
                                       (c.details ? "d" : "") + ".pdf");
        Args more = {"--paper", paper, "--lang", lang, "--sections", "channels"};
        if (c.details) more.push_back("--details");
        const clitest::RunResult r = Print(data, pdf, more);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(PdfPages(pdf), c.pages) << paper << " " << lang << " " << c.channels << " channels, details "
                                          << c.details;
      }
  // The first table page takes channels 1 to 56, the second the last one.
  const std::string first = PdfText(dir / "a4enc57.pdf", 1);
  EXPECT_NE(first.find("440.00000"), std::string::npos) << first;
  EXPECT_NE(first.find("440.68750"), std::string::npos) << first;
  // Channel 57 (440.70000) must not be on page 1, which shows that the break comes exactly after
  // row 56.
  EXPECT_EQ(first.find("440.70000"), std::string::npos) << first;
  const std::string last = PdfText(dir / "a4enc57.pdf", 2);
  EXPECT_NE(last.find("440.70000"), std::string::npos) << last;
  EXPECT_EQ(last.find("440.68750"), std::string::npos) << last;
  // With details: channels 1 to 5 on the first page, 56 and 57 on the
  // last; each heading names the group and the channel's number in the
  // whole radio.
  const auto has = [](const std::string& text, const std::string& pattern) {
    // The patterns match anywhere in the page text.
    return std::regex_search(text, std::regex(pattern));
  };
  const std::string details = PdfText(dir / "a4enc57d.pdf", 1);
  // The trailing \n in each pattern keeps "Channel 1" from matching the start of "Channel 10"
  // through "Channel 19".
  for (const char* heading : {"Group\\s+1\\s+Channel\\s+1\\n", "Group\\s+1\\s+Channel\\s+5\\n"})
    EXPECT_TRUE(has(details, heading)) << heading << "\n" << details;
  // Channel 6 would be a sixth detail block on the page, beyond the five that fit.
  EXPECT_FALSE(has(details, "Channel\\s+6\\n")) << details;
  const std::string detailsLast = PdfText(dir / "a4enc57d.pdf", 12);
  EXPECT_TRUE(has(detailsLast, "Group\\s+4\\s+Channel\\s+56\\n")) << detailsLast;
  EXPECT_TRUE(has(detailsLast, "Group\\s+4\\s+Channel\\s+57\\n")) << detailsLast;
  // Channel 55 closes page 11, so it must not appear on the last page.
  EXPECT_FALSE(has(detailsLast, "Channel\\s+55\\n")) << detailsLast;
  const std::string zh = PdfText(dir / "a4zhc57d.pdf", 12);
  // The same heading in Chinese, with group 4 and channel 57, must appear on page 12 of the
  // Chinese report.
  EXPECT_TRUE(has(zh, "\u7ec4\\s+4\\s+\u4fe1\u9053\\s+57\\n")) << zh;
}

// The rows of the report, as drawn: in both languages no word's box runs
// into another's (a line's glyphs never touch the next line's, a label never
// its value), and every word of the body has one size: nothing is drawn
// smaller to fit (the header's title is the one larger text).
TEST_F(PrintPdf, RowsNeverTouchAndKeepOneSizeInBothLanguages) {
  const std::string data = DataFile(9);
  // The extra batch settings fill more columns, which gives the layout more text to fit without
  // overlap.
  ASSERT_EQ(clitest::RunTool({"batch", data, "--range", "1-9", "--decode", "88.5", "--decode-interval", "3",
                              "--encode", "same", "--busy-lock", "Carrier", "--scramble", "on", "-q"})
                .exitCode,
            0);
  for (const char* lang : {"en", "zh"})
    for (bool details : {true, false}) {
      const std::string pdf = dir / (std::string(lang) + (details ? "_details" : "_table") + ".pdf");
      Args more = {"--lang", lang};
      if (details) more.push_back("--details");
      ASSERT_EQ(Print(data, pdf, more).exitCode, 0);
      // Each word comes with its page and its bounding box.
      const std::vector<fakes::PdfWord> words = fakes::PdfWords(pdf);
      // Requiring over 100 words keeps the size and overlap checks from passing on a nearly empty
      // page.
      ASSERT_GT(words.size(), 100u) << pdf;
      const std::string where = std::string(lang) + (details ? ", details" : ", table");
      // The body: every word but the title (the tallest) and the page numbers.
      double title = 0;
      // The tallest word is taken to be the title.
      for (const auto& w : words) title = std::max(title, w.Height());
      std::vector<const fakes::PdfWord*> body;
      for (const auto& w : words)
        if (w.Height() < title * 0.8) body.push_back(&w);
      double low = 1e9, high = 0;
      for (const auto* w : body) {
        low = std::min(low, w->Height());
        high = std::max(high, w->Height());
      }
      // The tallest and shortest body words may differ by at most 2%; shrinking any text to make
      // it fit would break this.
      EXPECT_LE(high / low, 1.02) << where << ": word heights from " << low << " to " << high;
      for (std::size_t a = 0; a < words.size(); ++a)
        for (std::size_t b = a + 1; b < words.size(); ++b) {
          const auto& u = words[a];
          const auto& v = words[b];
          if (u.page != v.page) continue;
          const double x = std::min(u.xMax, v.xMax) - std::max(u.xMin, v.xMin);
          const double y = std::min(u.yMax, v.yMax) - std::max(u.yMin, v.yMin);
          // Boxes overlap only when both the shared width and the shared height exceed 0.1, so
          // boxes that touch at an edge, or differ by rounding, still pass.
          EXPECT_FALSE(x > 0.1 && y > 0.1) << where << ", page " << u.page << ": '" << u.text << "' and '" << v.text
                                           << "' overlap by " << x << " x " << y;
        }
    }
}

TEST_F(PrintPdf, NoChannelsGiveHeaderTitleAndFooterOnly) {
  const std::string pdf = dir / "none.pdf";
  ASSERT_EQ(Print(DataFile(0), pdf, {"--sections", "channels"}).exitCode, 0);
  // A data file with no channels still gives exactly one page.
  ASSERT_EQ(PdfPages(pdf), 1);
  const std::string text = PdfText(pdf, 1);
  for (const char* shown : {"TQ-318 Radio Data", "Model:", "TQ-318", "Frequency Band:", "400 - 480 MHz",
                            "Data File:", "radio.dat", "Channel Information"})
    EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
  // The footer "- 1 -" must be the last text on the page; the pattern allows for the spaces around
  // the number to be missing.
  EXPECT_TRUE(std::regex_search(text, std::regex("\\n\\s*- ?1 ?-\\s*$"))) << text;
  EXPECT_EQ(text.find("RX Frequency"), std::string::npos) << text;  // no table without channels
}

TEST_F(PrintPdf, DtmfAloneIsOnePageWithTheGroupCodesOnEightLines) {
  const std::string data = DataFile(3);
  Args set = {"set", data, "-q"};
  // One set call fills code table entries 1 to 16 with the values 9101 to 9116.
  for (int n = 1; n <= 16; ++n)
    set.push_back("Settings.Dtmf.CodeTable[" + std::to_string(n) + "]=" + std::to_string(9100 + n));
  ASSERT_EQ(clitest::RunTool(set).exitCode, 0);
  const std::string pdf = dir / "dtmf.pdf";
  ASSERT_EQ(Print(data, pdf, {"--sections", "dtmf"}).exitCode, 0);
  ASSERT_EQ(PdfPages(pdf), 1);
  const std::string text = PdfText(pdf, 1);
  for (int line = 0; line < 8; ++line) {
    const int a = 2 * line + 1, b = a + 1;
    const std::regex pair("\\n\\s*" + std::to_string(a) + "\\s+" + std::to_string(9100 + a) + "\\s+" +
                          std::to_string(b) + "\\s+" + std::to_string(9100 + b) + "\\s*\\n");
    EXPECT_TRUE(std::regex_search(text, pair)) << "codes " << a << " and " << b << "\n" << text;
  }
}

TEST_F(PrintPdf, SectionsComeInTheFixedOrderWithTheirPageNumbers) {
  const std::string data = DataFile(2);
  const std::string pdf = dir / "all.pdf";
  // The sections are given in reverse order, yet each gets its own page in the fixed order listed
  // in titles below.
  ASSERT_EQ(Print(data, pdf, {"--sections", "info,message,alert,scan,keys,dtmf,options,channels"}).exitCode, 0);
  ASSERT_EQ(PdfPages(pdf), 8);
  const char* titles[] = {"Channel Information", "Optional Features", "DTMF Settings",   "Key Settings",
                          "Scan Settings",       "Emergency Alert",   "Embedded Message", "Radio Information"};
  for (int p = 1; p <= 8; ++p) {
    const std::string text = PdfText(pdf, p);
    EXPECT_NE(text.find(titles[p - 1]), std::string::npos) << "page " << p << "\n" << text;
    // The footer of page p must read "- p -" at the end of that page's text.
    EXPECT_TRUE(std::regex_search(text, std::regex("\\n\\s*- ?" + std::to_string(p) + " ?-\\s*$")))
        << "footer of page " << p << "\n" << text;
  }
}

TEST_F(PrintPdf, ChineseIsPrintedWithAnEmbeddedFont) {
  const std::string pdf = dir / "zh.pdf";
  ASSERT_EQ(Print(DataFile(2), pdf, {"--lang", "zh", "--sections", "options"}).exitCode, 0);
  // pdffonts lists each font with an "emb" column, and its error output is thrown away.
  const std::string fonts = CommandOutput("pdffonts '" + pdf + "' 2>/dev/null");
  EXPECT_NE(fonts.find("WenQuanYi"), std::string::npos) << fonts;
  // The WenQuanYi line must show "yes" in that column, meaning the font is embedded in the PDF
  // rather than only referenced.
  EXPECT_TRUE(std::regex_search(fonts, std::regex("WenQuanYi\\S*\\s+.*\\byes\\b"))) << fonts;  // embedded
  // Text pulled out of the PDF must come back as Chinese characters.
  EXPECT_NE(PdfText(pdf, 1).find("对讲机"), std::string::npos) << PdfText(pdf, 1);
}

TEST_F(PrintPdf, PaperSizes) {
  const std::string data = DataFile(1);
  for (const auto& [paper, size] : {std::pair<std::string, std::string>{"a4", "595 x 842"}, {"letter", "612 x 792"}}) {
    const std::string pdf = dir / (paper + ".pdf");
    ASSERT_EQ(Print(data, pdf, {"--paper", paper, "--sections", "keys"}).exitCode, 0);
    // pdfinfo reports the page size in points, so the expected sizes are 595 x 842 for A4 and 612
    // x 792 for Letter.
    EXPECT_NE(CommandOutput("pdfinfo '" + pdf + "'").find(size), std::string::npos) << paper;
  }
}

TEST_F(PrintPdf, AFileThatCannotBeOpenedOrWrittenGivesExitTwoAndNoFile) {
  const std::string data = DataFile(1);
  // No data file: no report.
  EXPECT_EQ(Print(dir / "missing.dat", dir / "a.pdf").exitCode, 2);
  // A data file that cannot be opened leaves no partial PDF behind.
  EXPECT_FALSE(std::filesystem::exists(dir / "a.pdf"));
  // A folder that does not exist, and one that cannot be written.
  EXPECT_EQ(Print(data, dir / "no/such/folder.pdf").exitCode, 2);
  const std::string locked = dir / "locked";
  std::filesystem::create_directory(locked);
  // 0555 allows reading and listing the directory but not creating files in it.
  chmod(locked.c_str(), 0555);
  // The check is skipped when the directory is still writable, because the process can write
  // anyway.
  if (access(locked.c_str(), W_OK) != 0) {  // root writes anywhere
    EXPECT_EQ(Print(data, locked + "/r.pdf").exitCode, 2);
    // A failed write must not leave a temporary file in the directory either.
    EXPECT_TRUE(std::filesystem::is_empty(locked));
  }
  // Write permission is restored so the temporary directory can be removed afterwards.
  chmod(locked.c_str(), 0755);
  // An existing report is replaced whole; nothing else is left beside it.
  const std::string pdf = dir / "r.pdf";
  // The existing file holds "old", so reading back a one-page PDF shows it was replaced whole.
  dir.Write("r.pdf", "old");
  ASSERT_EQ(Print(data, pdf, {"--sections", "keys"}).exitCode, 0);
  EXPECT_EQ(PdfPages(pdf), 1);
  int files = 0;
  // Only regular files are counted, so the "locked" directory does not add to the count.
  for (const auto& e : std::filesystem::directory_iterator(dir.Path())) files += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 3);  // radio.dat, radio.NVD and r.pdf
}

// The report is drawn by tq318-print beside tq318; a tq318 without it says
// which program it could not start, and writes nothing. The same for
// tq318-run, which carries every command.
TEST(PrintProgram, WithoutItPrintSaysWhatIsMissing) {
  fakes::TempDir dir;
  // Only copies are run from the temporary directory: the helper programs are looked up beside the
  // tq318 that is running, not beside the build.
  const std::string tool = dir / "tq318";
  const auto copy = [&](const std::string& name) {
    const std::string to = dir / name;
    std::filesystem::copy_file(std::filesystem::path(clitest::ToolPath()).parent_path() / name, to);
    // owner_all keeps the copy executable.
    std::filesystem::permissions(to, std::filesystem::perms::owner_all);
  };
  copy("tq318");
  // The error names the resolved directory, so the expected text uses the canonical path of the
  // temporary folder.
  const std::string folder = std::filesystem::canonical(dir.Path()).string();
  clitest::RunResult r =
      clitest::RunTool({"print", dir / "a.dat", "-o", dir / "r.pdf"}, clitest::RunOptions{.tool = tool});
  EXPECT_EQ(r.exitCode, 2) << r.err;
  // With tq318-run missing, the first program that cannot be started is tq318-run itself.
  EXPECT_EQ(r.err, "tq318: cannot start " + folder + "/tq318-run: No such file or directory\n");

  copy("tq318-run");
  r = clitest::RunTool({"print", dir / "a.dat", "-o", dir / "r.pdf"}, clitest::RunOptions{.tool = tool});
  EXPECT_EQ(r.exitCode, 2) << r.err;
  // Once tq318-run is present, the missing tq318-print is reported next, with the same exit code 2
  // and no PDF written.
  EXPECT_EQ(r.err, "tq318: cannot start " + folder + "/tq318-print: No such file or directory\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "r.pdf"));
}

}  // namespace
}  // namespace tq::cli
