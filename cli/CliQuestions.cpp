/*
 * Implements the terminal side of a transfer's dialogs. CliQuestions answers each message box by
 * the command line's policy (--yes, --retries, -q) or by asking on standard error.
 * CliPasswordDialog reads a hidden password or cancels, and CliProgress draws a bar or prints
 * quarter marks. Show sorts a box first by its buttons, then by its language key, and falls back
 * to Ask when a terminal is present. retriesLeft_ counts down across every failure prompt for the
 * object's whole lifetime.
 */
#include "cli/CliQuestions.h"

#include <algorithm>
#include <cctype>

namespace tq::cli {

namespace {

// The order here is the order of the prompt and its 1-based numbers, and Acceptance takes the
// front entry.
std::vector<Answer> ButtonsOf(Buttons b) {
  switch (b) {
    case Buttons::Ok: return {Answer::Ok};
    case Buttons::OkCancel: return {Answer::Ok, Answer::Cancel};
    case Buttons::YesNo: return {Answer::Yes, Answer::No};
    case Buttons::YesNoCancel: return {Answer::Yes, Answer::No, Answer::Cancel};
    case Buttons::RetryCancel: return {Answer::Retry, Answer::Cancel};
    case Buttons::YesCancel: return {Answer::Yes, Answer::Cancel};
  }
  return {Answer::Ok};
}

const char* EnglishWord(Answer a) {
  switch (a) {
    case Answer::Ok: return "ok";
    case Answer::Cancel: return "cancel";
    case Answer::Yes: return "yes";
    case Answer::No: return "no";
    case Answer::Retry: return "retry";
  }
  return "";
}

std::string Lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Only spaces and tabs are stripped; an all-blank line becomes empty.
std::string Trim(const std::string& s) {
  const auto a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return {};
  const auto b = s.find_last_not_of(" \t");
  return s.substr(a, b - a + 1);
}

// The answer without a choice: Cancel where there is one, else the last button.
Answer Refusal(Buttons b) {
  // For example, YesNo has no Cancel, so its refusal is No; RetryCancel refuses with Cancel.
  const auto buttons = ButtonsOf(b);
  if (std::find(buttons.begin(), buttons.end(), Answer::Cancel) != buttons.end()) return Answer::Cancel;
  return buttons.back();
}

// This is the first button: Retry for RetryCancel, Yes for YesNo or YesCancel.
Answer Acceptance(Buttons b) { return ButtonsOf(b).front(); }

// A newline is added only when missing, so text that already ends in one is not doubled.
std::string WithLineEnd(std::string text) {
  if (text.empty() || text.back() != '\n') text += "\n";
  return text;
}

}  // namespace

// The restart budget is the --retries value, or 0 when it was not given.
CliQuestions::CliQuestions(Console& console, AnswerPolicy policy)
    : console_(console), policy_(policy), retriesLeft_(policy.retries.value_or(0)) {}

// Only the OK and Cancel captions come from the language texts; an empty text falls back to the
// English caption.
std::string CliQuestions::Caption(Answer a) const {
  if (texts_ != nullptr) {
    if (a == Answer::Ok) {
      const std::string t = texts_->Text(kKeyOkCaption);
      if (!t.empty()) return t;
    }
    if (a == Answer::Cancel) {
      const std::string t = texts_->Text(kKeyCancelCaption);
      if (!t.empty()) return t;
    }
  }
  switch (a) {
    case Answer::Ok: return "OK";
    case Answer::Cancel: return "Cancel";
    case Answer::Yes: return "Yes";
    case Answer::No: return "No";
    case Answer::Retry: return "Retry";
  }
  return "";
}

Answer CliQuestions::Ask(const std::string& text, Buttons b) {
  const auto buttons = ButtonsOf(b);
  std::string prompt = "[";
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    if (i > 0) prompt += " / ";
    prompt += Caption(buttons[i]);
  }
  prompt += "] ";
  console_.Err(WithLineEnd(text));
  // At most ten unrecognised lines are read before the question counts as refused.
  for (int attempt = 0; attempt < 10; ++attempt) {
    console_.Err(prompt);
    const auto line = console_.ReadLine();
    // End of input ends the prompt line and counts as a refusal.
    if (!line) {
      console_.Err("\n");
      return Refusal(b);
    }
    const std::string typed = Lower(Trim(*line));
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      const std::string word = EnglishWord(buttons[i]);
      if (typed.empty()) continue;
      // A match is the caption in any case, the English word, its first letter or its position.
      // For YesNo, "y", "yes" and "1" all give Yes, and the first matching button wins.
      if (typed == Lower(Caption(buttons[i])) || typed == word || typed == word.substr(0, 1) ||
          typed == std::to_string(i + 1))
        return buttons[i];
    }
  }
  return Refusal(b);
}

Answer CliQuestions::Show(const Message& message) {
  // The key is recorded before any of the early returns below.
  shown_.push_back(message.key);
  const std::string text = TerminalText(message.text);
  const bool interactive = console_.Interactive();

  // lastOk_ is cleared for every box, so only back-to-back OK boxes with the same text are
  // collapsed. Any other box in between lets the text print again.
  const std::string previousOk = std::move(lastOk_);
  lastOk_.clear();
  switch (message.buttons) {
    case Buttons::Ok:
      if (policy_.quiet && (message.key == kKeyReadDone || message.key == kKeyWriteDone)) return Answer::Ok;
      if (confirmedWrite_ && (message.key == kKeyReadDone || message.key == kKeyInfoDone)) return Answer::Ok;
      if (holdWriteDone_ && message.key == kKeyWriteDone) return Answer::Ok;
      // A listing can raise the same box for many cells ("Not IsNumeric"):
      // the terminal gets it once for a run of them.
      lastOk_ = text;
      if (text != previousOk) console_.Err(WithLineEnd(text));
      return Answer::Ok;

    case Buttons::YesNo:
      // The only Yes/No questions of a transfer or an open offer to hand the
      // work over to another installed version; the tool never does that.
      versionOffered_ = true;
      console_.Err(WithLineEnd(text));
      console_.Err("tq318 does not start another version of the program.\n");
      return Answer::No;

    default:
      break;
  }

  // With --retries, or without a terminal, the prompt is answered automatically. With --retries 2,
  // the first two prompts accept ("1 more restart", "0 more restarts") and the third refuses.
  if (message.key == kKeyFailurePrompt) {
    if (policy_.retries || !interactive) {
      if (retriesLeft_ > 0) {
        --retriesLeft_;
        console_.Err(WithLineEnd(text));
        console_.Err("-> " + Caption(Acceptance(message.buttons)) + " (" + std::to_string(retriesLeft_) +
                     " more restart" + (retriesLeft_ == 1 ? "" : "s") + " allowed by --retries)\n");
        return Acceptance(message.buttons);
      }
      console_.Err(WithLineEnd(text));
      console_.Err("-> " + Caption(Refusal(message.buttons)) +
                   (policy_.retries ? " (no restarts left)\n" : " (--retries N allows restarts)\n"));
      return Refusal(message.buttons);
    }
    return Ask(text, message.buttons);
  }

  const bool confirmation = message.key == kKeyReadConfirm || message.key == kKeyWriteConfirm ||
                            message.key == kKeyBandGroup;
  // Once ConfirmedForWrite was called, these confirmations are accepted silently whether or not
  // --yes was given.
  if (confirmedWrite_ && (message.key == kKeyReadConfirm || message.key == kKeyWriteConfirm))
    return Acceptance(message.buttons);
  if (confirmation && policy_.yes) {
    // The routine confirmations pass silently; the band-group warning is worth a line.
    if (message.key == kKeyBandGroup) console_.Err(WithLineEnd(text) + "-> " + Caption(Answer::Ok) + " (--yes)\n");
    return Acceptance(message.buttons);
  }
  if (interactive) return Ask(text, message.buttons);
  // Without a terminal, and without --yes for a confirmation, the box is printed and refused with
  // the reason.
  console_.Err(WithLineEnd(text));
  console_.Err("-> " + Caption(Refusal(message.buttons)) +
               (confirmation ? " (no terminal to ask; --yes answers OK)\n" : " (no terminal to ask)\n"));
  return Refusal(message.buttons);
}

// --- Password ---

void CliPasswordDialog::ShowModal(PasswordState& state) {
  ++shown_;
  PasswordDialogModel model(state, access_, texts_);
  model.Open();
  // Without a terminal the dialog is cancelled after saying where a password can be given.
  if (!console_.Interactive()) {
    console_.Err(TerminalText(model.Title()) +
                 ": the radio asks for its password. Give it with --password-file FILE,\n"
                 "the environment variable TQ318_PASSWORD or --password.\n");
    model.Cancel();
    return;
  }
  console_.Err(TerminalText(model.Title()) + "\n");
  const auto typed = console_.ReadHidden(TerminalText(model.Label()) + " ");
  // An empty optional (end of input) cancels; any typed text, even an empty line, goes to Ok.
  if (typed)
    model.Ok(*typed);
  else
    model.Cancel();
}

// --- Progress ---

void CliProgress::SetCaption(const std::string& text) {
  // The caption is stored even when quiet so Draw can use it. On a terminal it appears only in the
  // next redrawn bar.
  caption_ = TerminalText(text);
  if (quiet_) return;
  if (!console_.ErrorIsTerminal()) console_.Err(caption_ + "\n");
}

void CliProgress::SetPercent(int percent) {
  percent = std::clamp(percent, 0, 100);
  // A drop in percent or a restart at 0 resets the quarter marks, so a restarted transfer prints
  // them again.
  if (percent < percent_ || percent == 0) nextMark_ = 25;
  percent_ = percent;
  if (quiet_) return;
  if (console_.ErrorIsTerminal()) {
    Draw();
    return;
  }
  // For example, with nextMark_ 25 and a jump to 60, "60%" is printed once and nextMark_ steps
  // through 50 to 75.
  if (percent_ >= nextMark_) {
    console_.Err(std::to_string(percent_) + "%\n");
    while (nextMark_ <= percent_) nextMark_ += 25;
  }
}

void CliProgress::Draw() {
  constexpr int kWidth = 30;
  // At 50% this gives 15 '#' and 15 '.'; clamping keeps filled within 0..30.
  const int filled = percent_ * kWidth / 100;
  std::string bar = "\r" + caption_ + " [" + std::string(static_cast<std::size_t>(filled), '#') +
                    std::string(static_cast<std::size_t>(kWidth - filled), '.') + "] " + std::to_string(percent_) + "%";
  // The leading carriage return redraws the bar over the same terminal line.
  console_.ErrPartial(bar);
}

void CliProgress::Close() {
  // The partial bar line is ended only when a bar could have been drawn.
  if (visible_ && !quiet_ && console_.ErrorIsTerminal()) console_.EndPartial();
  visible_ = false;
}

}  // namespace tq::cli
