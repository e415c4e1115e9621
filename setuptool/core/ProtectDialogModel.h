#pragma once
// FrmProtectPassWord without a window: in new-question mode it shows the
// remembered question and answer, in answer mode the radio's question (which
// cannot be changed there) and the remembered answer (when this run knows it:
// the answer is not kept in clear between runs), or an empty box once an
// answer to this radio was refused. The question box refuses "?", the answer
// box blanks and "?"; the question holds at most 16 bytes, the answer at most
// 8. OK in new-question mode stores both boxes as the remembered question and
// answer; in answer mode the answer is only remembered once it proved right
// (the caller checks it against the radio's), so a wrong one is never kept.
#include <string>

#include "setuptool/core/ProtectMemory.h"

namespace tq::setup {

class ProtectDialogModel {
 public:
  ProtectDialogModel(ProtectMemory& memory, bool newQuestion, const std::string& radioQuestion,
                     bool offerRemembered = true);

  bool NewQuestionMode() const { return newQuestion_; }
  const std::string& QuestionBox() const { return question_; }
  const std::string& AnswerBox() const { return answer_; }
  // The boxes take what they accept of the typed text.
  // In answer mode the box shows the radio's question and keeps it.
  bool QuestionEditable() const { return newQuestion_; }
  void SetQuestionBox(const std::string& text) {
    if (newQuestion_) question_ = FilterQuestion(text);
  }
  void SetAnswerBox(const std::string& text) { answer_ = FilterAnswer(text); }

  void Ok();
  void Cancel() {}
  bool Confirmed() const { return confirmed_; }

  static std::string FilterQuestion(const std::string& text);
  static std::string FilterAnswer(const std::string& text);

 private:
  ProtectMemory& memory_;
  bool newQuestion_;
  std::string question_;
  std::string answer_;
  bool confirmed_ = false;
};

// The text without the given characters, cut to at most maxBytes bytes
// without splitting a UTF-8 character.
std::string KeepWithin(const std::string& text, const std::string& refused, int maxBytes);

// Whether a text given whole (on the command line) can be stored as it is:
// the boxes above would drop or cut what the radio cannot hold.
enum class InputProblem { None, TooLong, RefusedCharacter };
InputProblem CheckQuestion(const std::string& text);  // "?" refused, at most 16 bytes
InputProblem CheckAnswer(const std::string& text);    // blanks and "?" refused, at most 8 bytes

}  // namespace tq::setup
