#pragma once
// The terminal of the command-line tool: standard output for what a command
// prints, standard error for questions, messages and progress, standard input
// for answers. Tests give a scripted console.
#include <optional>
#include <string>

namespace tq::cli {

class Console {
 public:
  virtual ~Console() = default;

  // Standard input is a terminal: questions may be asked.
  virtual bool Interactive() const = 0;
  // Standard error is a terminal: progress may be drawn as a bar.
  virtual bool ErrorIsTerminal() const = 0;
  // One line typed by the user (without its line end); nothing at end of input.
  virtual std::optional<std::string> ReadLine() = 0;
  // A password: the prompt is shown once echo is off, then the line is read
  // without echo.
  virtual std::optional<std::string> ReadHidden(const std::string& prompt) = 0;

  // Text to standard output.
  void Out(const std::string& text) { WriteOut(text); }
  // Whole lines to standard error; a progress bar drawn before is ended first.
  void Err(const std::string& text) {
    EndPartial();
    WriteErr(text);
  }
  // Text to standard error that stays on the current line (the progress bar).
  void ErrPartial(const std::string& text) {
    WriteErr(text);
    partial_ = true;
  }
  void EndPartial() {
    if (partial_) WriteErr("\n");
    partial_ = false;
  }

 protected:
  virtual void WriteOut(const std::string& text) = 0;
  virtual void WriteErr(const std::string& text) = 0;

 private:
  bool partial_ = false;
};

// The process's own standard streams.
class PosixConsole : public Console {
 public:
  bool Interactive() const override;
  bool ErrorIsTerminal() const override;
  std::optional<std::string> ReadLine() override;
  std::optional<std::string> ReadHidden(const std::string& prompt) override;

 protected:
  void WriteOut(const std::string& text) override;
  void WriteErr(const std::string& text) override;
};

// A text from a file or a radio made safe for a terminal: printable ASCII
// and well-formed UTF-8 of printable characters stay, every other byte
// (control characters, escape sequences, stray bytes) becomes "\xNN".
std::string PrintableText(const std::string& text);
// A message for the terminal: the line ends of the language texts ("\r\n")
// as plain line ends, every line made printable.
std::string TerminalText(const std::string& text);

}  // namespace tq::cli
