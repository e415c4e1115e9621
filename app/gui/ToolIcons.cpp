/*
 * Draws the toolbar and tree icons with QPainter in code, on a 24×24 grid of logical units.
 * ToolIcon paints the key twice, at scale 1 and scale 2, into transparent pixmaps with a device
 * pixel ratio. The same coordinates therefore give a sharp icon on high-density screens. Draw
 * chooses the picture by exact key string, and some pictures are built from the shared pieces
 * Page, Radio, Arrow and Computer. Any key not listed gets the generic tree page.
 */
#include "ToolIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace tq::gui {
namespace {

// Palette shared by all icons; the pieces also use their own fixed greys and blues.
const QColor kInk(40, 60, 90);
const QColor kPaper(250, 250, 245);
const QColor kBlue(40, 110, 200);
const QColor kGreen(40, 150, 70);
const QColor kRed(200, 50, 40);
const QColor kGold(220, 170, 40);

// A sheet whose top-right corner is cut off 5 units down and across. The two lines draw the folded
// flap. The pen and brush stay set for whatever the caller draws next.
void Page(QPainter& p, QRectF r) {
  QPainterPath path;
  path.moveTo(r.left(), r.top());
  path.lineTo(r.right() - 5, r.top());
  path.lineTo(r.right(), r.top() + 5);
  path.lineTo(r.right(), r.bottom());
  path.lineTo(r.left(), r.bottom());
  path.closeSubpath();
  p.setBrush(kPaper);
  p.setPen(QPen(kInk, 1.2));
  p.drawPath(path);
  p.drawLine(QPointF(r.right() - 5, r.top()), QPointF(r.right() - 5, r.top() + 5));
  p.drawLine(QPointF(r.right() - 5, r.top() + 5), QPointF(r.right(), r.top() + 5));
}

// Occupies from at to at plus (9, 21): the antenna runs up from at.y + 6 to at.y, and the 9×15
// body with its small screen hangs below it.
void Radio(QPainter& p, QPointF at) {
  p.setPen(QPen(kInk, 1.2));
  p.setBrush(QColor(70, 80, 95));
  p.drawRoundedRect(QRectF(at.x(), at.y() + 6, 9, 15), 2, 2);
  p.drawLine(QPointF(at.x() + 2, at.y() + 6), QPointF(at.x() + 2, at.y()));
  p.setBrush(QColor(170, 220, 240));
  p.drawRect(QRectF(at.x() + 2, at.y() + 8, 5, 4));
}

// Draws the shaft, then a filled triangle head. u is the unit direction and n its perpendicular.
// Worked example for (12,20) to (12,6): len 14, u (0,-1), n (1,0), so the tip is (12,4) and the
// base corners are (16,10) and (8,10). A zero-length arrow returns early, so there is no division
// by zero, but its shaft is still drawn.
void Arrow(QPainter& p, QPointF from, QPointF to, QColor c) {
  p.setPen(QPen(c, 2.4, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(from, to);
  const QPointF d = to - from;
  const double len = std::hypot(d.x(), d.y());
  if (len <= 0) return;
  const QPointF u = d / len;
  const QPointF n(-u.y(), u.x());
  QPolygonF head{to + u * 2, to - u * 4 + n * 4, to - u * 4 - n * 4};
  p.setPen(Qt::NoPen);
  p.setBrush(c);
  p.drawPolygon(head);
}

// An 11×8 screen, with a 3-unit stand under its middle and a 7-unit foot.
void Computer(QPainter& p, QPointF at) {
  p.setPen(QPen(kInk, 1.2));
  p.setBrush(QColor(200, 225, 245));
  p.drawRect(QRectF(at.x(), at.y(), 11, 8));
  p.drawLine(QPointF(at.x() + 5.5, at.y() + 8), QPointF(at.x() + 5.5, at.y() + 11));
  p.drawLine(QPointF(at.x() + 2, at.y() + 11), QPointF(at.x() + 9, at.y() + 11));
}

// Each branch sets its own pen and brush before drawing, because the painter keeps whatever the
// previous step left behind.
void Draw(QPainter& p, const std::string& key) {
  if (key == "NewFile") {
    Page(p, QRectF(5, 2, 14, 20));
    p.setPen(QPen(kGold, 2));
    p.drawLine(QPointF(16, 15), QPointF(16, 21));
    p.drawLine(QPointF(13, 18), QPointF(19, 18));
  } else if (key == "OpenFile") {
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(kGold.lighter(120));
    p.drawRect(QRectF(2, 6, 18, 14));
    p.setBrush(kGold);
    QPolygonF flap{{2, 20}, {6, 10}, {22, 10}, {20, 20}};
    p.drawPolygon(flap);
  } else if (key == "SaveFile") {
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(kBlue);
    p.drawRoundedRect(QRectF(3, 3, 18, 18), 2, 2);
    p.setBrush(kPaper);
    p.drawRect(QRectF(6, 3, 12, 7));
    p.setBrush(QColor(220, 220, 220));
    p.drawRect(QRectF(7, 14, 10, 7));
  } else if (key == "Print") {
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(kPaper);
    p.drawRect(QRectF(7, 3, 10, 7));
    p.setBrush(QColor(150, 155, 165));
    p.drawRoundedRect(QRectF(3, 9, 18, 9), 2, 2);
    p.setBrush(kPaper);
    p.drawRect(QRectF(7, 15, 10, 6));
  } else if (key == "ReadRadio") {
    // Read shows the radio on the left and a green arrow pointing right, toward the computer.
    // Write mirrors this: the computer is on the left and a red arrow points right, toward the
    // radio.
    Radio(p, QPointF(1, 1));
    Computer(p, QPointF(12, 11));
    Arrow(p, QPointF(11, 6), QPointF(20, 6), kGreen);
  } else if (key == "WriteRadio") {
    Radio(p, QPointF(14, 1));
    Computer(p, QPointF(1, 11));
    Arrow(p, QPointF(3, 6), QPointF(12, 6), kRed);
  } else if (key == "CommSet") {
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(QColor(180, 185, 195));
    QPolygonF plug{{3, 7}, {21, 7}, {18, 17}, {6, 17}};
    p.drawPolygon(plug);
    p.setBrush(kInk);
    // Four pins on the upper row and three offset between them on the lower row, each drawn as a
    // dot of radius 1.
    for (double x : {7.0, 10.5, 14.0, 17.5}) p.drawEllipse(QPointF(x, 10), 1, 1);
    for (double x : {8.5, 12.0, 15.5}) p.drawEllipse(QPointF(x, 14), 1, 1);
  } else if (key == "App" || key == "N0") {
    // The program: a hand-held radio.
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(QColor(60, 66, 78));
    p.drawRoundedRect(QRectF(6, 1, 3, 8), 1, 1);
    p.drawRoundedRect(QRectF(5, 7, 14, 16), 3, 3);
    p.setBrush(QColor(150, 215, 235));
    p.drawRect(QRectF(8, 10, 8, 5));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(150, 155, 165));
    // A 2×3 keypad of 2×2 keys at a 3-unit pitch from (8,17). The last key ends at (16,22), inside
    // the body, which ends at y 23.
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < 3; ++c) p.drawRect(QRectF(8 + c * 3, 17 + r * 3, 2, 2));
  } else if (key == "About") {
    p.setPen(QPen(kBlue.darker(130), 1.2));
    p.setBrush(kBlue);
    // An "i" in a blue disc: a stem from y 11 to 17 with a dot above it.
    p.drawEllipse(QRectF(3, 3, 18, 18));
    p.setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(12, 11), QPointF(12, 17));
    p.drawPoint(QPointF(12, 7.5));
  } else if (key == "BtnCHCut") {
    p.setPen(QPen(kInk, 1.6));
    p.setBrush(Qt::NoBrush);
    // Two handle rings, with blades crossing from the top of each ring to the opposite upper
    // corner.
    p.drawEllipse(QRectF(3, 14, 6, 6));
    p.drawEllipse(QRectF(15, 14, 6, 6));
    p.drawLine(QPointF(8, 15), QPointF(17, 3));
    p.drawLine(QPointF(16, 15), QPointF(7, 3));
  } else if (key == "BtnCHCopy") {
    Page(p, QRectF(3, 2, 11, 15));
    Page(p, QRectF(10, 7, 11, 15));
  } else if (key == "BtnCHPaste") {
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(QColor(180, 130, 70));
    p.drawRoundedRect(QRectF(3, 4, 15, 18), 2, 2);
    p.setBrush(QColor(200, 200, 205));
    p.drawRect(QRectF(7, 2, 7, 4));
    Page(p, QRectF(10, 9, 11, 13));
  } else if (key == "BtnCHInsert" || key == "BtnCHDelete") {
    p.setPen(QPen(kInk, 1));
    for (int i = 0; i < 3; ++i) {
      // Three rows, of which only the middle one is tinted: green for insert, red for delete.
      p.setBrush(i == 1 ? (key == "BtnCHInsert" ? kGreen.lighter(160) : kRed.lighter(160)) : kPaper);
      p.drawRect(QRectF(2, 4 + i * 6, 14, 5));
    }
    if (key == "BtnCHInsert") {
      p.setPen(QPen(kGreen, 2.4));
      p.drawLine(QPointF(19, 8), QPointF(19, 16));
      p.drawLine(QPointF(15, 12), QPointF(23, 12));
    } else {
      p.setPen(QPen(kRed, 2.4));
      p.drawLine(QPointF(16, 8), QPointF(22, 16));
      p.drawLine(QPointF(22, 8), QPointF(16, 16));
    }
  } else if (key == "BtnCHMoveUp") {
    Arrow(p, QPointF(12, 20), QPointF(12, 6), kBlue);
  } else if (key == "BtnCHMoveDown") {
    Arrow(p, QPointF(12, 4), QPointF(12, 18), kBlue);
  } else if (key == "Undo" || key == "Redo") {
    // A curved arrow turning back (undo) or forward (redo).
    const bool back = key == "Undo";
    QPainterPath bend;
    bend.moveTo(back ? 19 : 5, 19);
    // The forward curve mirrors the back curve about x 12: each x is 24 minus the undo value
    // (19↔5, 21↔3, 7↔17), and the arrowheads are mirrored the same way.
    bend.cubicTo(back ? 21 : 3, 9, back ? 12 : 12, 6, back ? 7 : 17, 9);
    p.setPen(QPen(kBlue, 2.4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(bend);
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawPolygon(back ? QPolygonF{{3, 10}, {10, 4}, {10, 14}} : QPolygonF{{21, 10}, {14, 4}, {14, 14}});
  } else if (key == "btnFactory") {
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(QColor(150, 155, 165));
    QPainterPath gear;
    // Eight 5×4 teeth reaching from radius 6 to radius 10, turned in 45° steps about (12,12). They
    // overlap the radius-7 disc, and winding fill with simplified() merges everything into one
    // outline, so the pen draws no inner edges.
    for (int i = 0; i < 8; ++i) {
      QTransform t;
      t.translate(12, 12);
      t.rotate(i * 45);
      gear.addPolygon(t.map(QPolygonF{{-2.5, -10}, {2.5, -10}, {2.5, -6}, {-2.5, -6}}));
    }
    gear.addEllipse(QPointF(12, 12), 7, 7);
    gear.setFillRule(Qt::WindingFill);
    p.drawPath(gear.simplified());
    p.setBrush(kPaper);
    p.drawEllipse(QPointF(12, 12), 2.5, 2.5);
  } else if (key == "btnLock") {
    p.setPen(QPen(kInk, 2));
    p.setBrush(Qt::NoBrush);
    // Arc angles are in sixteenths of a degree, so 0 to 180*16 is the upper half of the ellipse
    // and forms the shackle. Its ends sit at y 9, and the two lines carry them down to the body at
    // y 11.
    p.drawArc(QRectF(7, 3, 10, 12), 0, 180 * 16);
    p.drawLine(QPointF(7, 9), QPointF(7, 11));
    p.drawLine(QPointF(17, 9), QPointF(17, 11));
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(kGold);
    p.drawRoundedRect(QRectF(4, 11, 16, 11), 2, 2);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(12, 16), 1.5, 1.5);
  } else {  // a page of the tree
    // Every key not matched above gets this page.
    Page(p, QRectF(5, 3, 14, 18));
    p.setPen(QPen(kBlue, 1.2));
    for (int y : {9, 12, 15}) p.drawLine(QPointF(8, y), QPointF(16, y));
  }
}

}  // namespace

QIcon ToolIcon(const std::string& key) {
  QIcon icon;
  // Scale 1 and scale 2 give 24- and 48-pixel images of the same drawing.
  for (const int scale : {1, 2}) {
    QPixmap pm(24 * scale, 24 * scale);
    // With this ratio the 48-pixel pixmap is still painted in 24 logical units.
    pm.setDevicePixelRatio(scale);
    // A new QPixmap's contents are undefined, so it is cleared to transparent first.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    Draw(p, key);
    // The painter is ended before the pixmap is handed to the icon.
    p.end();
    icon.addPixmap(pm);
  }
  return icon;
}

}  // namespace tq::gui
