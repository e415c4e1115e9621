#pragma once
// The protection question and answer the PC remembers. The question is kept
// in clear; the answer is a secret and is kept only as a salted SHA-256
// record ("<salt>$<hex digest of salt + answer>") under the key "Answer" of
// the tool's mysetup.ini. The clear answer is known only for the run in
// which it was typed (or found in an old file), so that the protection
// dialog can show it again in that run.
#include <optional>
#include <string>

namespace tq::setup {

inline constexpr const char* kConfigSection = "language";
inline constexpr const char* kQuestionKey = "Question";
inline constexpr const char* kAnswerKey = "Answer";
inline constexpr int kQuestionBytes = 16;
inline constexpr int kAnswerBytes = 8;

class ProtectMemory {
 public:
  // Texts are compared and stored cleaned (cut at NUL, trailing blanks removed).
  const std::string& Question() const { return question_; }
  void SetQuestion(const std::string& question);
  // A new answer: a new salt and record; the clear answer is kept for the run.
  void SetAnswer(const std::string& answer);
  // Whether the remembered answer is empty.
  bool AnswerEmpty() const { return record_.empty(); }
  // Whether text is the remembered answer (an empty answer matches only "").
  bool Matches(const std::string& text) const;
  // The clear answer, when it is known in this run.
  const std::optional<std::string>& ClearAnswer() const { return clear_; }
  const std::string& Record() const { return record_; }

  // Reads "Question" and "Answer". A clear answer left by an older version
  // is taken once and the file rewritten with its record; true then.
  bool Load(const std::string& configPath);
  // Writes "Question" and the answer's record.
  bool Save(const std::string& configPath) const;

 private:
  std::string question_;
  std::string record_;  // empty: no answer
  std::optional<std::string> clear_;
};

// Whether a stored "Answer" value is a salted record (otherwise it is an
// answer in clear, as older versions kept it).
bool IsAnswerRecord(const std::string& value);

}  // namespace tq::setup
