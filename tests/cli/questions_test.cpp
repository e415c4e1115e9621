// The questions of a transfer on a terminal and without one, the password
// dialog and the progress output.
#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>

#include "cli/CliQuestions.h"
#include "cli/Console.h"
#include "support/FakeUi.h"

namespace tq::cli {
namespace {

// A scripted console: input comes from lines, and output is collected in out and err. ReadHidden
// writes its prompt to err but draws the typed text from lines, so a hidden answer never shows up
// in err.
class ScriptConsole : public Console {
 public:
  bool interactive = false;
  bool errTerminal = false;
  std::deque<std::optional<std::string>> lines;  // what the user types; nullopt: end of input
  std::string out, err;
  // Counts calls to ReadHidden, so tests can tell whether a hidden prompt was shown at all.
  int hiddenReads = 0;

  bool Interactive() const override { return interactive; }
  bool ErrorIsTerminal() const override { return errTerminal; }
  std::optional<std::string> ReadLine() override {
    // Running out of scripted lines behaves the same as a scripted nullopt, that is, as end of
    // input.
    if (lines.empty()) return std::nullopt;
    auto l = lines.front();
    lines.pop_front();
    return l;
  }
  std::optional<std::string> ReadHidden(const std::string& prompt) override {
    err += prompt;
    ++hiddenReads;
    return ReadLine();
  }

 protected:
  // These protected overrides receive whatever the Console base writes, so the tests see exactly
  // the output that would reach stdout and stderr.
  void WriteOut(const std::string& t) override { out += t; }
  void WriteErr(const std::string& t) override { err += t; }
};

Message Box(int key, Buttons buttons, const std::string& text = "question?") {
  // The key picks which question the message is, independent of its text. The empty braces leave
  // the remaining Message field at its default.
  return Message{text, buttons, Icon::Question, {}, key};
}

// One question case: the message, the --yes and --retries settings, whether input is a terminal,
// the lines typed, and the answer expected.
struct Case {
  const char* what;
  Message message;
  bool yes;
  std::optional<int> retries;
  bool interactive;
  std::deque<std::optional<std::string>> typed;
  Answer expected;
};

TEST(CliQuestions, AnswersByTheCommandLineOrAsksOnTheTerminal) {
  // Without a terminal, --yes answers confirmations with Ok and their absence gives Cancel. A
  // failure prompt without a retry count is cancelled even with --yes. A retry count gives Ok or
  // Retry depending on the buttons, and any given count, 0 included, is used instead of asking. On
  // a terminal, "ok", "OK", a caption, "c" or "r" answer the question, other input asks again, and
  // end of input cancels. A version hand-over is always No.
  const std::vector<Case> cases = {
      {"read confirmation, --yes", Box(9004, Buttons::OkCancel), true, {}, false, {}, Answer::Ok},
      {"read confirmation, no terminal", Box(9004, Buttons::OkCancel), false, {}, false, {}, Answer::Cancel},
      {"write confirmation, no terminal", Box(9005, Buttons::OkCancel), false, {}, false, {}, Answer::Cancel},
      {"band group, --yes", Box(9014, Buttons::OkCancel), true, {}, false, {}, Answer::Ok},
      {"band group, no terminal", Box(9014, Buttons::OkCancel), false, {}, false, {}, Answer::Cancel},
      {"failure prompt, no retries", Box(9008, Buttons::OkCancel), true, {}, false, {}, Answer::Cancel},
      {"failure prompt, --retries 1", Box(9008, Buttons::OkCancel), false, 1, false, {}, Answer::Ok},
      {"info failure prompt, --retries 1", Box(9008, Buttons::RetryCancel), false, 1, false, {}, Answer::Retry},
      {"failure prompt, --retries on a terminal", Box(9008, Buttons::OkCancel), false, 0, true, {"ok"}, Answer::Cancel},
      {"version hand-over", Box(9064, Buttons::YesNo), true, {}, true, {"yes"}, Answer::No},
      {"plain message", Box(9031, Buttons::Ok), false, {}, false, {}, Answer::Ok},
      {"terminal: ok", Box(9004, Buttons::OkCancel), false, {}, true, {"ok"}, Answer::Ok},
      {"terminal: caption", Box(9004, Buttons::OkCancel), false, {}, true, {"T9017"}, Answer::Ok},
      {"terminal: c", Box(9004, Buttons::OkCancel), false, {}, true, {"c"}, Answer::Cancel},
      {"terminal: asks again", Box(9004, Buttons::OkCancel), false, {}, true, {"maybe", "", "2"}, Answer::Cancel},
      {"terminal: end of input", Box(9004, Buttons::OkCancel), false, {}, true, {std::nullopt}, Answer::Cancel},
      {"terminal: failure prompt asked", Box(9008, Buttons::OkCancel), false, {}, true, {"OK"}, Answer::Ok},
      {"terminal: retry", Box(9008, Buttons::RetryCancel), false, {}, true, {"r"}, Answer::Retry},
      {"terminal: --yes does not ask", Box(9005, Buttons::OkCancel), true, {}, true, {"cancel"}, Answer::Ok},
      {"save changes, no terminal", Box(9006, Buttons::YesNoCancel), false, {}, false, {}, Answer::Cancel},
  };
  fakes::FakeTexts texts;
  for (const Case& c : cases) {
    ScriptConsole console;
    console.interactive = c.interactive;
    console.lines = c.typed;
    // AnswerPolicy holds, in order, --yes, --retries and quiet, as the quiet test below shows.
    CliQuestions q(console, AnswerPolicy{c.yes, c.retries, false});
    q.SetTexts(&texts);
    EXPECT_EQ(q.Show(c.message), c.expected) << c.what;
    // All questions and their answers go to standard error and never to standard output.
    EXPECT_TRUE(console.out.empty()) << c.what << ": questions go to standard error";
  }
}

TEST(CliQuestions, RetriesAreUsedUpOneRestartAtATime) {
  ScriptConsole console;
  // A policy of 2 retries gives two automatic Ok answers; the third failure prompt is cancelled
  // and leaves RetriesLeft at 0.
  CliQuestions q(console, AnswerPolicy{false, 2, false});
  const Message prompt = Box(9008, Buttons::OkCancel, "Communication failed.\r\nTry again?");
  EXPECT_EQ(q.Show(prompt), Answer::Ok);
  EXPECT_EQ(q.Show(prompt), Answer::Ok);
  EXPECT_EQ(q.Show(prompt), Answer::Cancel);
  EXPECT_EQ(q.RetriesLeft(), 0);
  // The language text's line breaks reach the terminal as plain line ends.
  EXPECT_NE(console.err.find("Communication failed.\nTry again?\n"), std::string::npos);
  EXPECT_EQ(console.err.find('\r'), std::string::npos);
}

TEST(CliQuestions, WithoutATerminalTheQuestionAndTheReasonArePrinted) {
  ScriptConsole console;
  fakes::FakeTexts texts;
  // The default policy has no --yes and no terminal, so the question is answered Cancel without
  // being asked.
  CliQuestions q(console, AnswerPolicy{});
  q.SetTexts(&texts);
  q.Show(Box(9004, Buttons::OkCancel, "Read the data?"));
  EXPECT_NE(console.err.find("Read the data?\n"), std::string::npos);
  // The automatic answer is printed after "-> " using the caption of the chosen button, and a hint
  // naming --yes follows.
  EXPECT_NE(console.err.find("-> T9018"), std::string::npos);
  EXPECT_NE(console.err.find("--yes"), std::string::npos);
}

TEST(CliQuestions, QuietDropsOnlyTheSuccessMessages) {
  ScriptConsole console;
  // Quiet drops the messages under the read-done and write-done keys, but other messages such as a
  // port failure are still printed.
  CliQuestions q(console, AnswerPolicy{false, {}, true});
  q.Show(Box(9009, Buttons::Ok, "read ok"));
  q.Show(Box(9010, Buttons::Ok, "write ok"));
  EXPECT_EQ(console.err, "");
  q.Show(Box(9003, Buttons::Ok, "cannot open the port"));
  EXPECT_EQ(console.err, "cannot open the port\n");
}

TEST(CliQuestions, ARunOfTheSameMessageIsPrintedOnce) {
  ScriptConsole console;
  CliQuestions q(console, AnswerPolicy{});
  // Five identical messages in a row are printed once. The different message in between ends the
  // run, so the same text is printed again after it.
  for (int i = 0; i < 5; ++i) q.Show(Box(0, Buttons::Ok, "Not IsNumeric"));
  q.Show(Box(9021, Buttons::Ok, "out of band"));
  q.Show(Box(0, Buttons::Ok, "Not IsNumeric"));
  EXPECT_EQ(console.err, "Not IsNumeric\nout of band\nNot IsNumeric\n");
  // Shown() still records all seven calls, whether or not they were printed.
  EXPECT_EQ(q.Shown().size(), 7u);
}

TEST(CliQuestions, TextsFromAFileOrARadioCannotSteerTheTerminal) {
  // Control bytes, DEL, C1 controls in UTF-8, cut sequences and overlong forms each become \xHH in
  // upper-case hex, while valid UTF-8 text passes unchanged.
  EXPECT_EQ(PrintableText("TQ\x1b[2J-318"), "TQ\\x1B[2J-318");
  EXPECT_EQ(PrintableText(std::string("A\0B\x7f", 4)), "A\\x00B\\x7F");
  EXPECT_EQ(PrintableText("\xc2\x9b"), "\\xC2\\x9B");   // C1 control in UTF-8
  EXPECT_EQ(PrintableText("\xe6\x8e"), "\\xE6\\x8E");   // cut sequence
  EXPECT_EQ(PrintableText("\xc0\xaf"), "\\xC0\\xAF");   // overlong form
  EXPECT_EQ(PrintableText("接收 25K"), "接收 25K");
  // TerminalText also turns "\r\n" and a lone "\r" into "\n", and escapes any other control byte.
  EXPECT_EQ(TerminalText("first\r\nsecond\rthird\x07"), "first\nsecond\nthird\\x07");

  ScriptConsole console;
  CliQuestions q(console, AnswerPolicy{});
  q.Show(Box(9012, Buttons::Ok, "PC is TQ-318\r\nRadio is \x1b]0;owned\x07"));
  // Show passes message text through TerminalText, so an escape sequence coming from a file or a
  // radio is printed as visible text.
  EXPECT_EQ(console.err, "PC is TQ-318\nRadio is \\x1B]0;owned\\x07\n");
}

TEST(CliQuestions, AVersionHandOverIsDeclinedAndRemembered) {
  ScriptConsole console;
  console.interactive = true;
  CliQuestions q(console, AnswerPolicy{true, {}, false});
  EXPECT_FALSE(q.VersionOffered());
  // Even with --yes and a terminal, a version hand-over is answered No without reading input, and
  // VersionOffered remembers that it was asked.
  EXPECT_EQ(q.Show(Box(0, Buttons::YesNo, "Another version is needed")), Answer::No);
  EXPECT_TRUE(q.VersionOffered());
  EXPECT_NE(console.err.find("Another version is needed"), std::string::npos);
  // The lines are empty because nothing was scripted, which shows that no input was consumed.
  EXPECT_TRUE(console.lines.empty());
}

TEST(CliPasswordDialog, ATerminalGetsAHiddenPrompt) {
  fakes::FakeTexts texts;
  ScriptConsole console;
  console.interactive = true;
  console.lines = {"ab12  "};
  CliPasswordDialog dialog(console, texts);
  PasswordState state;
  state.RadioPassword = "old";
  dialog.ShowModal(state);
  // A terminal gets exactly one hidden read for the password.
  EXPECT_EQ(console.hiddenReads, 1);
  EXPECT_TRUE(state.PasswordAccepted);
  EXPECT_EQ(state.RadioPassword, "ab12");  // trailing blanks removed
  // The prompt's text key appears in the output, but the typed password never does.
  EXPECT_NE(console.err.find("T23101"), std::string::npos);
  EXPECT_EQ(console.err.find("ab12"), std::string::npos);  // never printed
}

TEST(CliPasswordDialog, WithoutATerminalTheDialogIsCancelled) {
  fakes::FakeTexts texts;
  // Both a missing terminal and a terminal whose input has ended must keep the old password.
  for (bool endOfInput : {false, true}) {
    ScriptConsole console;
    console.interactive = endOfInput;  // a terminal whose input has ended cancels too
    CliPasswordDialog dialog(console, texts);
    PasswordState state;
    state.RadioPassword = "old";
    dialog.ShowModal(state);
    // Cancel keeps the password; the dialog still counts as accepted, so the
    // transfer checks the old one again and ends in "PassWord Failure!".
    EXPECT_TRUE(state.PasswordAccepted);
    EXPECT_EQ(state.RadioPassword, "old");
    // Without a terminal nothing is read; a terminal at end of input is read once, gets nullopt
    // and cancels.
    EXPECT_EQ(console.hiddenReads, endOfInput ? 1 : 0);
    if (!endOfInput) {
      // Without a terminal, the output points to --password-file as the way to supply the
      // password.
      EXPECT_NE(console.err.find("--password-file"), std::string::npos);
    }
  }
}

TEST(CliProgress, PlainLinesWithoutATerminal) {
  ScriptConsole console;
  CliProgress p(console, false);
  p.Show();
  p.SetCaption("Reading from Radio");
  p.SetLabel("please wait");
  // The caption is printed once and the label not at all. The percentages 0, 10, 24 and 26 print
  // nothing, while 25, 60 and 99 each print a line of their own.
  for (int percent : {0, 10, 24, 25, 26, 60, 99}) p.SetPercent(percent);
  p.Close();
  EXPECT_EQ(console.err, "Reading from Radio\n25%\n60%\n99%\n");
  // Close leaves the progress hidden.
  EXPECT_FALSE(p.IsVisible());
}

TEST(CliProgress, ABarOnATerminalEndsBeforeOtherText) {
  ScriptConsole console;
  console.errTerminal = true;
  CliProgress p(console, false);
  // The progress and the questions share one console, so a question's text first ends the bar's
  // line with a newline.
  CliQuestions q(console, AnswerPolicy{false, {}, false});
  p.Show();
  p.SetCaption("Writing");
  p.SetPercent(50);
  q.Show(Box(9031, Buttons::Ok, "refused"));
  p.SetPercent(0);  // a restart draws the bar again from nothing
  p.Close();
  // The bar is 30 characters wide and redrawn after "\r", so 50% gives 15 '#'. At 0% it is all
  // dots, and Close ends the bar's line.
  EXPECT_EQ(console.err, "\rWriting [###############...............] 50%\nrefused\n"
                         "\rWriting [..............................] 0%\n");
}

TEST(CliProgress, QuietShowsNothing) {
  ScriptConsole console;
  // The second argument is quiet: with it set, Show, the caption and the percent write nothing at
  // all.
  CliProgress p(console, true);
  p.Show();
  p.SetCaption("Writing");
  p.SetPercent(80);
  p.Close();
  EXPECT_EQ(console.err, "");
}

// A write with reads around it, confirmed once: the link's confirmations of
// those reads and of the write pass without a word, the reads' success
// boxes stay off the terminal; every other question is asked as before.
TEST(CliQuestions, AWriteConfirmedOnceAsksNothingMoreOfItsReads) {
  ScriptConsole console;
  CliQuestions q(console, AnswerPolicy{});
  // After ConfirmedForWrite, read and write confirmations get Ok without any output, and read and
  // info success messages are not printed.
  q.ConfirmedForWrite();
  EXPECT_EQ(q.Show(Box(kKeyReadConfirm, Buttons::OkCancel)), Answer::Ok);
  EXPECT_EQ(q.Show(Box(kKeyWriteConfirm, Buttons::OkCancel)), Answer::Ok);
  EXPECT_EQ(q.Show(Box(kKeyReadDone, Buttons::Ok, "read ok")), Answer::Ok);
  EXPECT_EQ(q.Show(Box(kKeyInfoDone, Buttons::Ok, "info ok")), Answer::Ok);
  EXPECT_EQ(console.err, "");
  // The write's own success is still told, and the band-group question still needs an answer.
  EXPECT_EQ(q.Show(Box(kKeyWriteDone, Buttons::Ok, "written")), Answer::Ok);
  EXPECT_NE(console.err.find("written"), std::string::npos);
  // Band-group questions are not covered by the write confirmation: with no --yes and no terminal,
  // this one is cancelled.
  EXPECT_EQ(q.Show(Box(kKeyBandGroup, Buttons::OkCancel)), Answer::Cancel);
}

}  // namespace
}  // namespace tq::cli
