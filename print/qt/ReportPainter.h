#pragma once
// Draws a report on a printer or into a PDF file with Qt's printing support.
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QString>

#include "print/core/Report.h"

namespace tq::report {

// The printable area of a paged device in points.
Area AreaOf(const QPagedPaintDevice& device);
// The date and time printed in the header: the short date, four blanks, the time.
std::string HeaderDateTime();
// Whether the texts are Chinese (the report then uses the CJK font, which
// the PDF embeds).
bool IsChineseTexts(const TextSource& texts);

// Builds the report of the document for a device: its printable area, the
// report font measured on it, and the current date and time.
Report BuildReportFor(QPagedPaintDevice& device, const Document& doc, const Ui& ui, const Choices& choices);

// Draws every page (a new page between two). False when the device cannot
// be painted on or a page cannot be started.
bool PaintReport(const Report& report, QPagedPaintDevice& device, bool chinese);

// Builds the report for the paper and writes it as a PDF file: first to a
// temporary file beside it, renamed over the target only when complete.
// False with a one-line reason when the file cannot be written.
bool WriteReportPdf(const Document& doc, const Ui& ui, const Choices& choices, QPageSize::PageSizeId paper,
                    const QString& path, QString& error);

// The paper a locale prints on: Letter where it is the custom (the United
// States, Canada, Mexico and a few others), A4 elsewhere.
QPageSize::PageSizeId LocalePaper();

}  // namespace tq::report
