// Draws the pictures of the program folder:
//   StartE.jpg, StartC.jpg  start screen, English and Chinese
//   PIC/BK_1.jpg, PIC/BK_2.jpg  the tile behind the child windows
// Usage: tq_make_pictures <program folder>   (run with QT_QPA_PLATFORM=offscreen)
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cstdio>

namespace {

// The start picture is 560 by 340 pixels and the background tile is 180 pixels square.
constexpr const char* kModelName = "TQ-318";
constexpr int kStartWidth = 560;
constexpr int kStartHeight = 340;
constexpr int kTile = 180;

// A font family that has the glyphs of the text (Chinese needs a CJK font).
QString FamilyFor(bool chinese) {
  // Takes the first wanted family that is installed; if none is, it falls back to the default
  // family of QFont.
  const QStringList families = QFontDatabase::families();
  const QStringList wanted = chinese ? QStringList{"WenQuanYi Micro Hei", "Noto Sans CJK SC", "Droid Sans Fallback"}
                                     : QStringList{"DejaVu Sans", "Liberation Sans"};
  for (const QString& f : wanted)
    if (families.contains(f)) return f;
  return QFont().family();
}

QFont Font(const QString& family, int pixelSize, int weight) {
  QFont f(family);
  f.setPixelSize(pixelSize);
  // Callers pass QFont::Bold or QFont::Normal as plain ints, so the cast gives back the same
  // weight.
  f.setWeight(static_cast<QFont::Weight>(weight));
  // No hinting, so the glyph outlines are not snapped to the pixel grid.
  f.setHintingPreference(QFont::PreferNoHinting);
  return f;
}

// A hand-held radio: body, antenna, display, keypad.
void DrawRadio(QPainter& p, QRectF body) {
  // save/restore keeps the pen, brush and font set here from changing the caller's later drawing.
  p.save();
  p.setPen(Qt::NoPen);
  // Antenna
  QLinearGradient ant(body.left(), 0, body.left() + 14, 0);
  ant.setColorAt(0, QColor(30, 32, 38));
  ant.setColorAt(1, QColor(75, 80, 92));
  p.setBrush(ant);
  // The antenna rises 78 pixels above the body and reaches 6 into it; it is drawn before the body,
  // which covers that overlap.
  p.drawRoundedRect(QRectF(body.left() + 14, body.top() - 78, 14, 84), 6, 6);
  // Knob
  p.setBrush(QColor(45, 48, 56));
  p.drawRoundedRect(QRectF(body.right() - 34, body.top() - 22, 20, 26), 4, 4);
  // Body
  QLinearGradient g(body.topLeft(), body.topRight());
  g.setColorAt(0, QColor(38, 42, 50));
  g.setColorAt(0.5, QColor(70, 76, 88));
  g.setColorAt(1, QColor(34, 37, 44));
  p.setBrush(g);
  p.drawRoundedRect(body, 16, 16);
  // Speaker grille
  p.setPen(QPen(QColor(25, 27, 32), 2.2, Qt::SolidLine, Qt::RoundCap));
  for (int i = 0; i < 5; ++i) {
    const double y = body.top() + 20 + i * 9;
    p.drawLine(QPointF(body.left() + 18, y), QPointF(body.right() - 18, y));
  }
  // Display
  QRectF display(body.left() + 14, body.top() + 72, body.width() - 28, 42);
  QLinearGradient lcd(display.topLeft(), display.bottomLeft());
  lcd.setColorAt(0, QColor(150, 215, 235));
  lcd.setColorAt(1, QColor(95, 170, 205));
  p.setPen(QPen(QColor(20, 22, 26), 2));
  p.setBrush(lcd);
  p.drawRoundedRect(display, 5, 5);
  p.setPen(QColor(20, 50, 70));
  p.setFont(Font(FamilyFor(false), 12, QFont::Bold));
  p.drawText(display, Qt::AlignCenter, "435.100");
  // Keypad
  p.setPen(Qt::NoPen);
  // Three keys and two 6-pixel gaps fill the body width minus the 28-pixel margin: for a body 96
  // wide, each key is (96-28-12)/3, about 18.7 pixels.
  const double kw = (body.width() - 28 - 2 * 6) / 3.0;
  // Four rows 20 pixels apart from top+126, so the last row ends at top+200, within the 210-pixel
  // body drawn by StartPicture.
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 3; ++c) {
      QRectF key(body.left() + 14 + c * (kw + 6), body.top() + 126 + r * 20, kw, 14);
      p.setBrush(QColor(95, 102, 116));
      p.drawRoundedRect(key, 4, 4);
    }
  }
  p.restore();
}

QImage StartPicture(bool chinese) {
  // RGB32 without alpha is enough here, because fillRect covers every pixel.
  QImage img(kStartWidth, kStartHeight, QImage::Format_RGB32);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);

  QLinearGradient bg(0, 0, kStartWidth, kStartHeight);
  bg.setColorAt(0, QColor(12, 36, 78));
  bg.setColorAt(0.6, QColor(18, 78, 128));
  bg.setColorAt(1, QColor(22, 120, 150));
  p.fillRect(img.rect(), bg);

  // Radio waves
  p.setBrush(Qt::NoBrush);
  const QPointF source(150, 92);
  for (int i = 1; i <= 6; ++i) {
    // Each ring is fainter than the one inside it: the alpha runs from 40 at i=1 down to 10 at
    // i=6. Angles are in sixteenths of a degree, so each arc runs from 10 to 80 degrees.
    p.setPen(QPen(QColor(255, 255, 255, 46 - i * 6), 3));
    const double r = i * 34.0;
    p.drawArc(QRectF(source.x() - r, source.y() - r, 2 * r, 2 * r), 10 * 16, 70 * 16);
  }
  // The body reaches y 320 of the 340-pixel picture, and its antenna top sits at 110-78=32.
  DrawRadio(p, QRectF(62, 110, 96, 210));

  const QString latin = FamilyFor(false);
  // Only the subtitle and the footer switch to the CJK family; the model name and the version
  // always use the Latin font.
  const QString title = chinese ? FamilyFor(true) : latin;

  // The displayed model name.
  p.setPen(Qt::white);
  p.setFont(Font(latin, 64, QFont::Bold));
  const QRectF nameBox(200, 80, kStartWidth - 220, 80);
  p.drawText(nameBox, Qt::AlignLeft | Qt::AlignVCenter, kModelName);
  // An accent line under it.
  QLinearGradient accent(200, 0, kStartWidth - 30, 0);
  accent.setColorAt(0, QColor(255, 190, 60));
  accent.setColorAt(1, QColor(255, 190, 60, 0));
  // The accent runs from x 202 to 530 (202 + 560 - 232) and fades from solid gold at x 200 to
  // transparent at x 530.
  p.fillRect(QRectF(202, 164, kStartWidth - 232, 4), accent);

  p.setFont(Font(title, chinese ? 30 : 25, QFont::Normal));
  p.setPen(QColor(230, 240, 250));
  p.drawText(QRectF(202, 176, kStartWidth - 222, 44), Qt::AlignLeft | Qt::AlignVCenter,
             chinese ? QString::fromUtf8("写频软件") : QString("Programming Software"));

  p.setFont(Font(latin, 15, QFont::Normal));
  p.setPen(QColor(190, 210, 230));
  p.drawText(QRectF(202, 222, kStartWidth - 222, 24), Qt::AlignLeft | Qt::AlignVCenter, "V2.00");

  p.setFont(Font(chinese ? title : latin, 13, QFont::Normal));
  p.setPen(QColor(170, 195, 220));
  p.drawText(QRectF(202, kStartHeight - 52, kStartWidth - 222, 24), Qt::AlignLeft | Qt::AlignVCenter,
             chinese ? QString::fromUtf8("TQ-318 / TQ-318G 对讲机") : QString("for TQ-318 / TQ-318G radios"));
  return img;
}

// A quiet tile: a pale ground with a faint diagonal model name; seamless
// because nothing crosses the tile's edges.
QImage BackgroundTile(int language) {
  QImage img(kTile, kTile, QImage::Format_RGB32);
  // Language 2 gets a slightly different ground; every other value gets the first colour.
  const QColor ground = language == 2 ? QColor(226, 232, 238) : QColor(224, 230, 238);
  img.fill(ground);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  // The text box is 160 by 40, centred and turned 30 degrees: its bounding half-extents are about
  // 79 by 57, both under the 90-pixel half tile, so the name never crosses an edge.
  p.translate(kTile / 2.0, kTile / 2.0);
  p.rotate(-30);
  p.setFont(Font(FamilyFor(false), 22, QFont::Bold));
  // darker(105) lowers the ground's brightness by a factor of 1.05, which leaves only a faint
  // mark.
  p.setPen(ground.darker(105));
  p.drawText(QRectF(-80, -20, 160, 40), Qt::AlignCenter, kModelName);
  // The transform is reset so the dots are placed in plain tile pixels.
  p.resetTransform();
  p.setPen(QPen(ground.darker(103), 1));
  // Dots of radius 3 at (18,18) and (162,162) stay clear of the edges, so the tile still repeats
  // without seams.
  for (const QPointF c : {QPointF(18, 18), QPointF(kTile - 18, kTile - 18)}) p.drawEllipse(c, 3, 3);
  return img;
}

bool Save(const QImage& img, const QString& path) {
  // The pictures are saved as JPEG at quality 92.
  if (img.save(path, "JPG", 92)) return true;
  std::fprintf(stderr, "tq_make_pictures: cannot write %s\n", qPrintable(path));
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: tq_make_pictures <program folder>\n");
    return 2;
  }
  const QDir dir(QString::fromLocal8Bit(argv[1]));
  // mkpath builds the program folder too, when it is missing, along with PIC inside it.
  if (!dir.mkpath("PIC")) {
    std::fprintf(stderr, "tq_make_pictures: cannot make %s/PIC\n", argv[1]);
    return 1;
  }
  bool ok = Save(StartPicture(false), dir.filePath("StartE.jpg"));
  // Save is called before '&& ok', so every picture is still attempted after an earlier one fails.
  ok = Save(StartPicture(true), dir.filePath("StartC.jpg")) && ok;
  ok = Save(BackgroundTile(1), dir.filePath("PIC/BK_1.jpg")) && ok;
  ok = Save(BackgroundTile(2), dir.filePath("PIC/BK_2.jpg")) && ok;
  return ok ? 0 : 1;
}
