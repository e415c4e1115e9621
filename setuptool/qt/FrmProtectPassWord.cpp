/*
 * Shows the modal dialog for the question and answer that protect a radio, backed by a
 * ProtectDialogModel it shares with the caller. The constructor fills both boxes from the model,
 * makes the question read-only when the model says it cannot be edited, and lays out the help text
 * and buttons. Each edit goes to the model through Follow, which writes back whatever the model
 * keeps. OK sends both texts again and calls the model's Ok before closing; Cancel calls the
 * model's Cancel before rejecting.
 */
#include "setuptool/qt/FrmProtectPassWord.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

#include "setuptool/core/SetupTexts.h"
#include "setuptool/qt/SetupQt.h"

namespace tq::setup {

FrmProtectPassWord::FrmProtectPassWord(QWidget* parent, ProtectDialogModel& model, const SetupTexts& texts)
    : QDialog(parent), model_(model), question_(new QLineEdit(this)), answer_(new QLineEdit(this)) {
  setObjectName("FrmProtectPassWord");
  const auto t = [&](Txt id) { return QString::fromStdString(texts(id)); };
  setWindowTitle(t(Txt::ProtectTitle));
  question_->setObjectName("TextQuestion");
  answer_->setObjectName("TextAnswer");
  question_->setText(QL(model_.QuestionBox()));
  answer_->setText(QL(model_.AnswerBox()));
  question_->setMinimumWidth(220);
  // Answering the radio's question: it is shown, not edited, and looks so.
  if (!model_.QuestionEditable()) {
    question_->setReadOnly(true);
    QPalette shown = question_->palette();
    shown.setColor(QPalette::Base, shown.color(QPalette::Window));
    question_->setPalette(shown);
  }
  connect(question_, &QLineEdit::textEdited, this, [this] { Follow(question_, true); });
  connect(answer_, &QLineEdit::textEdited, this, [this] { Follow(answer_, false); });

  auto* form = new QFormLayout;
  form->addRow(t(Txt::ProtectQuestion), question_);
  form->addRow(t(Txt::ProtectAnswer), answer_);

  auto* help = new QGroupBox(this);
  help->setObjectName("FrameHelp");
  auto* helpLayout = new QVBoxLayout(help);
  // Each help text is its own word-wrapped label, in this fixed order.
  for (const Txt id : {Txt::ProtectExample, Txt::ProtectExampleQuestion, Txt::ProtectExampleAnswer,
                       Txt::ProtectNote, Txt::ProtectQuestionLimit, Txt::ProtectAnswerLimit}) {
    auto* line = new QLabel(t(id), help);
    line->setWordWrap(true);
    helpLayout->addWidget(line);
  }

  auto* buttons = new QDialogButtonBox(this);
  auto* ok = buttons->addButton(t(Txt::ProtectOk), QDialogButtonBox::AcceptRole);
  ok->setObjectName("CommandOK");
  ok->setDefault(true);
  auto* cancel = buttons->addButton(t(Txt::ProtectCancel), QDialogButtonBox::RejectRole);
  cancel->setObjectName("CommandCancel");
  connect(ok, &QPushButton::clicked, this, [this] { OnOk(); });
  // Cancel tells the model before the dialog rejects, so the model learns of the cancel before
  // exec returns.
  connect(cancel, &QPushButton::clicked, this, [this] {
    model_.Cancel();
    reject();
  });

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(help);
  layout->addWidget(buttons);
  setMinimumWidth(360);
}

// The box keeps what the model accepts ("?" and, in the answer, blanks are refused).
void FrmProtectPassWord::Follow(QLineEdit* box, bool question) {
  // The box's current text goes to the setter for its own field, and the text read back below
  // comes from that same field.
  if (question) model_.SetQuestionBox(SL(box->text()));
  else model_.SetAnswerBox(SL(box->text()));
  const QString kept = QL(question ? model_.QuestionBox() : model_.AnswerBox());
  if (kept != box->text()) {
    // The cursor is clamped to the kept length. If a "?" is refused at position 3 of "abc?", the
    // box shows "abc" with the cursor at 3.
    const int cursor = std::min(box->cursorPosition(), static_cast<int>(kept.size()));
    box->setText(kept);
    box->setCursorPosition(cursor);
  }
}

// Both texts are passed again right before Ok, so the model decides on exactly what the boxes
// show, and accept runs only after the model's Ok returns.
void FrmProtectPassWord::OnOk() {
  model_.SetQuestionBox(SL(question_->text()));
  model_.SetAnswerBox(SL(answer_->text()));
  model_.Ok();
  accept();
}

}  // namespace tq::setup
