#include "cli/Console.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace tq::cli {

namespace {

// The terminal settings to restore when Ctrl+C arrives while echo is off.
termios g_savedTerminal{};
volatile sig_atomic_t g_echoOff = 0;
struct sigaction g_previousInt {};
struct sigaction g_previousTerm {};

void RestoreEchoAndRaise(int signo) {
  if (g_echoOff) tcsetattr(STDIN_FILENO, TCSANOW, &g_savedTerminal);
  g_echoOff = 0;
  signal(signo, SIG_DFL);
  raise(signo);
}

std::optional<std::string> ReadLineFrom(FILE* in) {
  std::string line;
  bool any = false;
  for (;;) {
    const int c = std::fgetc(in);
    if (c == EOF) break;
    any = true;
    if (c == '\n') break;
    line.push_back(static_cast<char>(c));
  }
  if (!any) return std::nullopt;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

void WriteAll(int fd, const std::string& text) {
  const char* p = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
}

}  // namespace

bool PosixConsole::Interactive() const { return isatty(STDIN_FILENO) == 1; }

bool PosixConsole::ErrorIsTerminal() const { return isatty(STDERR_FILENO) == 1; }

std::optional<std::string> PosixConsole::ReadLine() { return ReadLineFrom(stdin); }

std::optional<std::string> PosixConsole::ReadHidden(const std::string& prompt) {
  termios t{};
  if (tcgetattr(STDIN_FILENO, &t) != 0) {
    WriteErr(prompt);
    return ReadLine();
  }
  g_savedTerminal = t;
  struct sigaction sa {};
  sa.sa_handler = RestoreEchoAndRaise;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGINT, &sa, &g_previousInt);
  sigaction(SIGTERM, &sa, &g_previousTerm);
  termios hidden = t;
  hidden.c_lflag &= static_cast<tcflag_t>(~ECHO);
  hidden.c_lflag |= ECHONL;
  g_echoOff = 1;
  // What was typed before the prompt is thrown away: it was not meant as the password.
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &hidden);
  WriteErr(prompt);
  auto line = ReadLineFrom(stdin);
  tcsetattr(STDIN_FILENO, TCSANOW, &g_savedTerminal);
  g_echoOff = 0;
  sigaction(SIGINT, &g_previousInt, nullptr);
  sigaction(SIGTERM, &g_previousTerm, nullptr);
  return line;
}

void PosixConsole::WriteOut(const std::string& text) {
  std::fflush(stdout);
  WriteAll(STDOUT_FILENO, text);
}

void PosixConsole::WriteErr(const std::string& text) { WriteAll(STDERR_FILENO, text); }

std::string TerminalText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out.push_back(text[i] == '\r' ? '\n' : text[i]);
  }
  return out;
}

}  // namespace tq::cli
