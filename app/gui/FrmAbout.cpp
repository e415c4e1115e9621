/*
 * Builds the about window from texts that LoadAboutTexts loads once. It has word-wrapped labels
 * that cannot be selected, an enlarged bold title, a sunken rule, and a default OK button that
 * accepts the dialog. The labels and button are children of the dialog, so Qt deletes them with
 * it.
 */
#include "FrmAbout.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "GuiText.h"
#include "app/core/StartScreenModel.h"

namespace tq::gui {

FrmAbout::FrmAbout(QWidget* parent, const TextSource& texts) : QDialog(parent) {
  setObjectName("frmAbout");
  const AboutTexts t = LoadAboutTexts(texts);
  setWindowTitle(Q(t.caption));
  // Makes each label a child of the dialog, gives it an object name for lookup, and turns on
  // wrapping so long texts fit the fixed width.
  auto label = [this](const std::string& text, const char* name) {
    auto* l = new QLabel(Q(text), this);
    l->setObjectName(name);
    l->setWordWrap(true);
    l->setTextInteractionFlags(Qt::NoTextInteraction);
    return l;
  };
  QLabel* title = label(t.title, "lblTitle");
  QFont big = title->font();
  // The title is 1.4 times the base size, so a 9 pt font becomes 12.6 pt.
  big.setPointSizeF(big.pointSizeF() * 1.4);
  big.setBold(true);
  title->setFont(big);
  QLabel* version = label(t.version, "lblVersion");
  QLabel* description = label(t.description, "lblDescription");
  auto* line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  QLabel* disclaimer = label(t.disclaimer, "lblDisclaimer");
  auto* ok = new QPushButton(Q(t.ok), this);
  ok->setObjectName("cmdOK");
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(title);
  layout->addWidget(version);
  layout->addSpacing(8);
  layout->addWidget(description);
  layout->addSpacing(8);
  layout->addWidget(line);
  layout->addWidget(disclaimer);
  layout->addLayout(buttons);
  // The width is fixed, so the wrapped labels set the dialog's height.
  setFixedWidth(460);
}

}  // namespace tq::gui
