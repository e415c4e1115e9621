#pragma once
// The printed report of the open document: pages of positioned texts, built
// without a printer. Positions are fractions of the printable width and
// height, so the same report lays out on any paper; a renderer (printer or
// PDF) measures the texts and draws them.
#include <array>
#include <string>
#include <vector>

#include "model/Document.h"
#include "model/Ui.h"

namespace tq::report {

// The sections in the order they always print.
enum class Section { Channels, Options, Dtmf, Keys, Scan, Alert, Message, Info };
inline constexpr int kSectionCount = 8;

// Language keys of the report (section "CHBatch").
inline constexpr int kKeyDialogTitle = 29200;
inline constexpr int kKeySelectAll = 29210;
inline constexpr int kKeyClearAll = 29211;
inline constexpr int kKeyPrinterSetup = 29212;
inline constexpr int kKeyFileLabel = 29220;
inline constexpr int kKeyTitle = 29221;
inline constexpr int kKeyModelLabel = 29222;
inline constexpr int kKeyBandLabel = 29223;
inline constexpr int kKeyNothingChosen = 29230;
inline constexpr int kKeySectionBase = 29250;  // + section number: check caption and section title
inline constexpr int kKeyDetails = 29270;

// Rows of channels per page: table lines, or channels with their details.
// The body's font size is derived from the printable height so that they fit
// at the font's own line height (10 points where that is room enough); only
// on paper too small for the smallest size does a page take fewer, and rows
// are never squeezed closer than the font's line height.
inline constexpr int kChannelRowsPerPage = 56;
inline constexpr int kDetailChannelsPerPage = 5;

// What to print: the eight sections and the channel details.
struct Choices {
  std::array<bool, kSectionCount> sections{};
  bool details = false;
  bool Any() const;
};

// The command-line name of a section ("channels", "options", "dtmf", "keys",
// "scan", "alert", "message", "info"), and the section of a name.
const char* SectionName(Section section);
bool SectionOfName(const std::string& name, Section& section);

enum class Align { Left, Center, Right };

// One text on a page. x is where a left-aligned text starts, a right-aligned
// text ends, a centred text has its middle; y is the top of its line. Both
// are fractions of the printable area. A text wider than maxWidth (a fraction
// of the width) is drawn smaller so that it fits.
struct Item {
  std::string text;
  double x = 0;
  double y = 0;
  double size = 10;  // points
  bool bold = false;
  Align align = Align::Left;
  double maxWidth = 1;
};

struct Page {
  std::vector<Item> items;
};

// The printable area in points, for the spacing of lines.
struct Area {
  double width = 539;   // A4 less 10 mm on each side
  double height = 785;
};

// Measures texts as the renderer draws them, in points: lines are spaced by
// the font's own line height, and each label column is as wide as its
// widest label.
class TextMetrics {
 public:
  virtual ~TextMetrics() = default;
  // The advance width of a text.
  virtual double Width(const std::string& text, double size, bool bold) const = 0;
  // From the top of one line to the top of the next: ascent, descent and leading.
  virtual double LineHeight(double size, bool bold) const = 0;
};

// Estimates where no font is at hand: a Latin character 0.6 of the size
// wide, any other (Chinese) 1.0, lines 1.25 of the size apart.
class EstimatedMetrics : public TextMetrics {
 public:
  double Width(const std::string& text, double size, bool bold) const override;
  double LineHeight(double size, bool bold) const override;
};

struct Report {
  std::vector<Page> pages;
};

// Builds the report of the chosen sections from a copy of the document: the
// pages' own texts in the language of the texts, through the page classes.
// The document itself is never changed. dateTime is printed in the header;
// metrics measure the texts in the font they will be drawn in.
Report BuildReport(const Document& doc, const Ui& ui, const Choices& choices, const Area& area,
                   const std::string& dateTime, const TextMetrics& metrics = EstimatedMetrics());

// The same report's plain lines, page by page (for tests and for the eye).
std::string ReportText(const Report& report);

}  // namespace tq::report
