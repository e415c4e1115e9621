/*
 * Implements the console on the process's own standard streams, plus two filters that make text
 * safe to print on a terminal. Lines are read byte by byte with fgetc. Output goes straight to the
 * file descriptors with write(2), retrying after partial writes and EINTR. ReadHidden turns echo
 * off for one line and installs SIGINT and SIGTERM handlers that share the saved terminal settings
 * through file-scope globals, so echo comes back even when the read is interrupted. PrintableText
 * escapes every byte that is not printable ASCII or well-formed printable UTF-8, and TerminalText
 * applies it line by line after unifying line ends.
 */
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
// Set only while ReadHidden has echo off. The handler restores g_savedTerminal only when this is
// set, so a signal outside the hidden read leaves the terminal alone.
volatile sig_atomic_t g_echoOff = 0;
// The handlers that were in place before ReadHidden; they are put back once the hidden line has
// been read.
struct sigaction g_previousInt {};
struct sigaction g_previousTerm {};

// Restores the terminal if echo is off, then resets the signal to its default action and raises it
// again, so the process ends as that signal would normally end it.
void RestoreEchoAndRaise(int signo) {
  if (g_echoOff) tcsetattr(STDIN_FILENO, TCSANOW, &g_savedTerminal);
  g_echoOff = 0;
  signal(signo, SIG_DFL);
  raise(signo);
}

// Returns nullopt only when end of input comes before any byte, so a last line without a newline
// is still returned. For example "ab\r\n" gives "ab", a lone "\n" gives "", and empty input gives
// nullopt.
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

// Loops because write may accept only part of the buffer. Any error other than EINTR ends the loop
// with the rest unwritten.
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

// Saving the settings and installing the handlers both happen before echo is turned off, so a
// signal from then on finds something to restore. When tcgetattr fails (standard input is not a
// terminal), the line is read plainly after the prompt.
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
  // ECHO off hides the typed characters, while ECHONL still echoes the final newline so the next
  // output starts on a fresh line.
  hidden.c_lflag &= static_cast<tcflag_t>(~ECHO);
  hidden.c_lflag |= ECHONL;
  g_echoOff = 1;
  // What was typed before the prompt is thrown away: it was not meant as the password.
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &hidden);
  WriteErr(prompt);
  auto line = ReadLineFrom(stdin);
  // The terminal is restored before the flag is cleared and the old handlers come back, so a
  // signal in between still finds echo restored.
  tcsetattr(STDIN_FILENO, TCSANOW, &g_savedTerminal);
  g_echoOff = 0;
  sigaction(SIGINT, &g_previousInt, nullptr);
  sigaction(SIGTERM, &g_previousTerm, nullptr);
  return line;
}

// Flushes stdio's buffered stdout first, so text printed through stdio earlier is not overtaken by
// this raw write.
void PosixConsole::WriteOut(const std::string& text) {
  std::fflush(stdout);
  WriteAll(STDOUT_FILENO, text);
}

void PosixConsole::WriteErr(const std::string& text) { WriteAll(STDERR_FILENO, text); }

std::string PrintableText(const std::string& s) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b >= 0x20 && b < 0x7F) {
      out.push_back(s[i++]);
      continue;
    }
    // A well-formed sequence of a printable character (not C1 controls, not
    // surrogates, shortest form) stays as it is.
    const int length = b >= 0xF0 && b <= 0xF4 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 && b < 0xE0 ? 2 : 0;
    // Examples: "\xC3\xA9" decodes to 0xE9 and is kept. "\xC2\x85" decodes to 0x85, which is below
    // 0xA0, so both bytes become "\xC2\x85" as escape text. A sequence cut short at the end of the
    // string fails this length check and is escaped byte by byte.
    bool ok = length > 0 && i + static_cast<std::size_t>(length) <= s.size();
    char32_t cp = length == 4 ? b & 0x07 : length == 3 ? b & 0x0F : b & 0x1F;
    for (int k = 1; ok && k < length; ++k) {
      const auto c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
      ok = (c & 0xC0) == 0x80;
      cp = (cp << 6) | (c & 0x3F);
    }
    if (ok) {
      // The minimum value for each length rejects overlong forms. For example "\xE0\x80\xAF"
      // decodes to 0x2F, which is below 0x800.
      const char32_t lowest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
      ok = cp >= lowest && cp >= 0xA0 && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
    }
    if (ok) {
      out.append(s, i, static_cast<std::size_t>(length));
      i += static_cast<std::size_t>(length);
      continue;
    }
    out += "\\x";
    out.push_back(kHex[b >> 4]);
    out.push_back(kHex[b & 0x0F]);
    ++i;
  }
  return out;
}

// "\r\n", a lone "\r" and a lone "\n" each become one "\n". The last line gets no added line end,
// so "a\r\nb\rc" gives "a\nb\nc".
std::string TerminalText(const std::string& text) {
  std::string out;
  std::string line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      out += PrintableText(line) + "\n";
      line.clear();
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      continue;
    }
    line.push_back(text[i]);
  }
  return out + PrintableText(line);
}

}  // namespace tq::cli
