/*
 * Turns a FleetLogEntry into one CSV line and appends such lines to a shared log file. CsvField
 * prepares each of the nine fields and FleetLogLine joins them in a fixed column order.
 * FleetLogHeader builds the header by sending column names through the same path. AppendLogLine
 * writes the header and the line with a single write, under an exclusive file lock.
 */
#include "model/FleetLog.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tq {

// A field holding a quote, such as a"b, becomes "a""b". A line break only turns into a blank, so
// x, newline, y stays unquoted as x y.
std::string CsvField(const std::string& text) {
  std::string flat;
  bool quote = false;
  for (char c : text) {
    if (c == '\r' || c == '\n') c = ' ';
    if (c == ',' || c == '"') quote = true;
    if (c == '"') flat += '"';
    flat += c;
  }
  return quote ? "\"" + flat + "\"" : flat;
}

std::string FleetLogLine(const FleetLogEntry& e) {
  std::string line;
  for (const std::string* field : {&e.when, &e.serial, &e.model, &e.band, &e.firmware, &e.dataFile, &e.sha256,
                                   &e.values, &e.result})
    line += (line.empty() ? "" : ",") + CsvField(*field);
  return line + "\n";
}

std::string FleetLogHeader() {
  const FleetLogEntry names{"time",     "serial number", "model", "band", "firmware", "data file",
                            "SHA-256 of the radio memory written", "values", "result"};
  return FleetLogLine(names);
}

bool AppendLogLine(const std::string& path, const std::string& line, std::string& error, const std::string& header) {
  // O_APPEND puts each write at the end even if another process appended after this open; a new
  // file gets mode 0644 less the umask.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  // Two runs on one log: whoever finds it empty (under the lock) heads it.
  while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
  }
  struct stat st {};
  // Only a regular file of size zero counts as empty, so a pipe or device never receives the
  // header, and a failed fstat skips it too.
  const bool empty = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0;
  const std::string text = (empty ? header : std::string()) + line;
  ssize_t written;
  do {
    written = ::write(fd, text.data(), text.size());
  } while (written < 0 && errno == EINTR);
  // Saved here because close may change errno before the write error is reported.
  const int writeErrno = errno;
  // Closing the descriptor also releases the flock taken above.
  const bool closed = ::close(fd) == 0;
  // A short write gets its own message, since errno does not describe it.
  if (written != static_cast<ssize_t>(text.size())) {
    error = written < 0 ? std::strerror(writeErrno) : "the line was written only in part (disk full?)";
    return false;
  }
  if (!closed) {
    error = std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace tq
