/*
 * Connects the report builder to Qt paint devices. DeviceMetrics measures the report font on the
 * target device, so BuildReport lays out with the widths and line heights PaintReport later draws
 * with. PaintReport scales each Item's fractional position to device pixels and shrinks texts
 * wider than their room. WriteReportPdf runs both on a QPdfWriter over a QSaveFile, so a failed
 * report never replaces the target file. Measuring and painting must use the same Chinese-or-not
 * font choice, or widths differ.
 */
#include "ReportPainter.h"

#include <QDateTime>
#include <QFont>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace tq::report {

namespace {

// In points; a text needing less than this to fit is drawn at 5 points and overflows its room.
constexpr double kMinimumSize = 5;  // a text is never drawn smaller to fit
// Dots per inch of the PDF device; positions and widths in PaintReport are in these device pixels.
constexpr int kPdfResolution = 600;

QFont ReportFont(bool chinese) {
  QFont font;
  // The CJK font also carries Latin letters; DejaVu covers the rest.
  if (chinese) font.setFamilies({"WenQuanYi Micro Hei", "DejaVu Sans"});
  else font.setFamilies({"DejaVu Sans", "WenQuanYi Micro Hei"});
  // No ligatures (no shaping where the script needs none): "Off" stays three
  // letters for whoever copies or searches the text of the PDF.
  font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferOutline | QFont::PreferNoShaping));
  return font;
}

// Left, top, right, bottom; the bottom margin is narrower than the others.
QMarginsF ReportMargins() { return QMarginsF(10, 10, 10, 8); }  // millimetres

QFont SizedFont(const QFont& base, double size, bool bold) {
  QFont font = base;
  font.setPointSizeF(size);
  font.setBold(bold);
  return font;
}

// The report font as it is drawn on the device, in points.
class DeviceMetrics : public TextMetrics {
 public:
  // Pixels become points by 72 over the device's dpi: at 600 dpi a line spacing of 100 pixels is
  // 12 points. Widths use the horizontal dpi, heights the vertical.
  DeviceMetrics(QPaintDevice& device, bool chinese)
      : device_(device), base_(ReportFont(chinese)), toPoints_(72.0 / device.logicalDpiY()) {}
  double Width(const std::string& text, double size, bool bold) const override {
    const QFontMetricsF m(SizedFont(base_, size, bold), &device_);
    return m.horizontalAdvance(QString::fromStdString(text)) * 72.0 / device_.logicalDpiX();
  }
  double LineHeight(double size, bool bold) const override {
    return QFontMetricsF(SizedFont(base_, size, bold), &device_).lineSpacing() * toPoints_;
  }

 private:
  QPaintDevice& device_;
  QFont base_;
  double toPoints_;
};

}  // namespace

Area AreaOf(const QPagedPaintDevice& device) {
  // The paint rect excludes the margins, so Area is the printable part of the page.
  const QRectF r = device.pageLayout().paintRect(QPageLayout::Point);
  Area area;
  area.width = r.width();
  area.height = r.height();
  return area;
}

std::string HeaderDateTime() {
  const QDateTime now = QDateTime::currentDateTime();
  return (now.toString("yyyy-MM-dd") + "    " + now.toString("HH:mm:ss")).toStdString();
}

bool IsChineseTexts(const TextSource& texts) {
  // Any byte of 0x80 or above in the title, that is any non-ASCII UTF-8 character, counts as
  // Chinese.
  for (unsigned char c : texts.Text(kKeyTitle))
    if (c >= 0x80) return true;
  return false;
}

Report BuildReportFor(QPagedPaintDevice& device, const Document& doc, const Ui& ui, const Choices& choices) {
  const DeviceMetrics metrics(device, IsChineseTexts(ui.texts));
  return BuildReport(doc, ui, choices, AreaOf(device), HeaderDateTime(), metrics);
}

bool PaintReport(const Report& report, QPagedPaintDevice& device, bool chinese) {
  QPainter painter;
  if (!painter.begin(&device)) return false;
  // Device pixels of the printable area; every fraction in an Item is scaled by these.
  const double width = device.width();
  const double height = device.height();
  const QFont base = ReportFont(chinese);
  for (std::size_t p = 0; p < report.pages.size(); ++p) {
    // A page is started only between two pages; if that fails, the painter is ended and false
    // returned.
    if (p > 0 && !device.newPage()) {
      painter.end();
      return false;
    }
    for (const Item& item : report.pages[p].items) {
      QFont font = SizedFont(base, item.size, item.bold);
      const QString text = QString::fromStdString(item.text);
      QFontMetricsF metrics(font, &device);
      double textWidth = metrics.horizontalAdvance(text);
      const double room = item.maxWidth * width;
      // Example: a 10-point text 300 pixels wide with 240 pixels of room is redrawn at 8 points.
      // With no room (maxWidth 0) the text is left unshrunk.
      if (textWidth > room && room > 0) {
        font.setPointSizeF(std::max(kMinimumSize, item.size * room / textWidth));
        metrics = QFontMetricsF(font, &device);
        textWidth = metrics.horizontalAdvance(text);
      }
      double x = item.x * width;
      // Alignment uses the width after any shrinking.
      if (item.align == Align::Center) x -= textWidth / 2;
      if (item.align == Align::Right) x -= textWidth;
      painter.setFont(font);
      // Item.y is the top of the line, while drawText takes the baseline, so the font's ascent is
      // added.
      painter.drawText(QPointF(x, item.y * height + metrics.ascent()), text);
    }
  }
  return painter.end();
}

bool WriteReportPdf(const Document& doc, const Ui& ui, const Choices& choices, QPageSize::PageSizeId paper,
                    const QString& path, QString& error) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    error = file.errorString();
    return false;
  }
  bool painted = false;
  {
    QPdfWriter writer(&file);
    writer.setResolution(kPdfResolution);
    writer.setPageLayout(QPageLayout(QPageSize(paper), QPageLayout::Portrait, ReportMargins(), QPageLayout::Millimeter));
    writer.setCreator("TQ-318");
    writer.setTitle(QString::fromStdString(ui.Text(kKeyTitle)));
    const Report report = BuildReportFor(writer, doc, ui, choices);
    painted = PaintReport(report, writer, IsChineseTexts(ui.texts));
  }
  if (!painted) {
    // Discards the temporary file; an existing target stays as it was.
    file.cancelWriting();
    error = "the report could not be drawn";
    return false;
  }
  if (!file.commit()) {
    error = file.errorString();
    return false;
  }
  return true;
}

QPageSize::PageSizeId LocalePaper() {
  // Uses the default QLocale's territory.
  switch (QLocale().territory()) {
    case QLocale::UnitedStates:
    case QLocale::Canada:
    case QLocale::Mexico:
    case QLocale::Chile:
    case QLocale::Colombia:
    case QLocale::Venezuela:
    case QLocale::Philippines:
    case QLocale::PuertoRico:
      return QPageSize::Letter;
    default:
      return QPageSize::A4;
  }
}

}  // namespace tq::report
