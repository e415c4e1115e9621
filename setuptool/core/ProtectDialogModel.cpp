/*
 * Filters and checks the protect dialog's question and answer texts and fills its model from
 * memory. KeepWithin walks UTF-8 characters, drops refused single-byte characters, and stops at a
 * NUL or at the first character that would pass the byte limit, so no multibyte character is cut.
 * Check reports the same problems without changing the text. Ok writes the texts back to memory
 * only for a new question.
 */
#include "setuptool/core/ProtectDialogModel.h"

namespace tq::setup {

std::string KeepWithin(const std::string& text, const std::string& refused, int maxBytes) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // Length from the lead byte; a stray continuation byte is taken alone, and a sequence cut off
    // at the end is shortened to what remains.
    std::size_t len = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (i + len > text.size()) len = text.size() - i;
    const std::string ch = text.substr(i, len);
    i += len;
    if (len == 1 && refused.find(ch[0]) != std::string::npos) continue;
    if (ch == "\0" || ch[0] == '\0') break;
    // Example: with 5 bytes allowed, "abcd" followed by a 3-byte character keeps "abcd"; the
    // character is dropped whole.
    if (static_cast<int>(out.size() + ch.size()) > maxBytes) break;
    out += ch;
  }
  return out;
}

std::string ProtectDialogModel::FilterQuestion(const std::string& text) {
  return KeepWithin(text, "?", kQuestionBytes);
}

std::string ProtectDialogModel::FilterAnswer(const std::string& text) {
  return KeepWithin(text, " ?", kAnswerBytes);
}

namespace {

InputProblem Check(const std::string& text, const std::string& refused, int maxBytes) {
  // A NUL or refused character is reported before the length is looked at.
  for (const char c : text)
    if (c == '\0' || refused.find(c) != std::string::npos) return InputProblem::RefusedCharacter;
  return static_cast<int>(text.size()) > maxBytes ? InputProblem::TooLong : InputProblem::None;
}

}  // namespace

InputProblem CheckQuestion(const std::string& text) { return Check(text, "?", kQuestionBytes); }
InputProblem CheckAnswer(const std::string& text) { return Check(text, " ?", kAnswerBytes); }

ProtectDialogModel::ProtectDialogModel(ProtectMemory& memory, bool newQuestion, const std::string& radioQuestion,
                                       bool offerRemembered)
    : memory_(memory), newQuestion_(newQuestion) {
  // A new question starts from the remembered question, otherwise from the radio's. The answer is
  // prefilled for a new question or when offerRemembered asks for it.
  question_ = FilterQuestion(newQuestion ? memory.Question() : radioQuestion);
  if (newQuestion || offerRemembered) answer_ = FilterAnswer(memory.ClearAnswer().value_or(std::string()));
}

void ProtectDialogModel::Ok() {
  // Confirmed even for an existing question, whose texts are never written to memory.
  confirmed_ = true;
  if (!newQuestion_) return;
  memory_.SetQuestion(question_);
  memory_.SetAnswer(answer_);
}

}  // namespace tq::setup
