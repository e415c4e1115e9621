#include "platform/core/FileAccess.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <filesystem>
#include <string_view>
#include <utility>

namespace tq {
namespace {

namespace fs = std::filesystem;

ReplaceFileHook& Hook() {
  static ReplaceFileHook hook;
  return hook;
}

// Opens a regular file for reading without blocking: a FIFO or a device is
// opened non-blocking, seen for what it is and closed again. -1 otherwise.
int OpenRegular(const std::string& path, struct stat* st = nullptr) {
  if (path.empty()) return -1;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return -1;
  struct stat s {};
  if (::fstat(fd, &s) != 0 || !S_ISREG(s.st_mode)) {
    ::close(fd);
    return -1;
  }
  // A regular file reads the same either way; clear the flag for clarity.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  if (st) *st = s;
  return fd;
}

bool WriteAll(int fd, const std::uint8_t* p, std::size_t n) {
  while (n > 0) {
    const ssize_t w = ::write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    p += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

// Copies the bytes of a file from an offset to its end onto fd.
bool CopyFrom(const std::string& path, std::uint64_t offset, int fd) {
  const int in = OpenRegular(path);
  if (in < 0) return false;
  bool ok = ::lseek(in, static_cast<off_t>(offset), SEEK_SET) >= 0;
  std::vector<std::uint8_t> buffer(1 << 16);
  while (ok) {
    const ssize_t r = ::read(in, buffer.data(), buffer.size());
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) ok = false;
    if (r <= 0) break;
    ok = WriteAll(fd, buffer.data(), static_cast<std::size_t>(r));
  }
  ::close(in);
  return ok;
}

constexpr std::string_view kTempPrefix = ".tq";
constexpr std::string_view kTempSuffix = ".tmp";

std::string TempName(unsigned n) {
  return std::string(kTempPrefix) + std::to_string(::getpid()) + "_" + std::to_string(n) + std::string(kTempSuffix);
}

// The process id in a temporary file's name ".tq<pid>_<n>.tmp", or 0.
pid_t TempOwner(std::string_view name) {
  if (name.size() <= kTempPrefix.size() + kTempSuffix.size() || name.substr(0, kTempPrefix.size()) != kTempPrefix ||
      name.substr(name.size() - kTempSuffix.size()) != kTempSuffix)
    return 0;
  name.remove_prefix(kTempPrefix.size());
  name.remove_suffix(kTempSuffix.size());
  const auto underscore = name.find('_');
  if (underscore == std::string_view::npos || underscore == 0 || underscore + 1 == name.size()) return 0;
  for (char c : name.substr(underscore + 1))
    if (c < '0' || c > '9') return 0;
  long pid = 0;
  const auto digits = name.substr(0, underscore);
  const auto res = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
  if (res.ec != std::errc() || res.ptr != digits.data() + digits.size() || pid <= 0) return 0;
  return static_cast<pid_t>(pid);
}

bool ProcessRuns(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

// One file on its way: the target and its complete temporary file.
struct Staged {
  fs::path target;
  std::string temp;
};

// Writes one replacement completely into a new temporary file beside its target.
bool Stage(const FileReplacement& file, Staged& out) {
  if (file.path.empty()) return false;
  std::error_code ec;
  fs::path target(file.path);
  // A link is followed: the file it names is replaced and the link stays.
  if (fs::is_symlink(target, ec)) {
    target = fs::weakly_canonical(target, ec);
    if (ec) return false;
  }
  struct stat old {};
  const bool existed = ::stat(target.c_str(), &old) == 0;
  if (existed && !S_ISREG(old.st_mode)) return false;
  // A file the user may not write stays as it is, as an in-place write would.
  if (existed && ::access(target.c_str(), W_OK) != 0) return false;

  // The temporary file sits in the same folder, so the rename stays on one disk.
  static std::atomic<unsigned> counter{0};
  const fs::path folder = target.parent_path();
  RemoveStaleTemporaryFiles(folder.empty() ? "." : folder.string());
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = (folder / TempName(counter++)).string();
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;

  bool ok = WriteAll(fd, file.head.data(), file.head.size());
  if (ok && file.keepTail && existed && static_cast<std::uint64_t>(old.st_size) > file.head.size())
    ok = CopyFrom(target.string(), file.head.size(), fd);
  if (ok && existed) ok = ::fchmod(fd, old.st_mode & 07777) == 0;
  if (ok) ok = ::fsync(fd) == 0;
  if (::close(fd) != 0) ok = false;
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  out = Staged{target, temp};
  return true;
}

void SyncFolder(const fs::path& target) {
  const fs::path folder = target.parent_path();
  const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

}  // namespace

bool ReadRegularFile(const std::string& path, std::size_t maxSize, std::vector<std::uint8_t>& bytes,
                     std::uint64_t& size) {
  bytes.clear();
  size = 0;
  struct stat st {};
  const int fd = OpenRegular(path, &st);
  if (fd < 0) return false;
  size = static_cast<std::uint64_t>(st.st_size);
  const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(size, maxSize));
  bytes.resize(want);
  std::size_t got = 0;
  while (got < want) {
    const ssize_t r = ::read(fd, bytes.data() + got, want - got);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    got += static_cast<std::size_t>(r);
  }
  ::close(fd);
  // A file that shrank while being read is a read error.
  return got == want;
}

void SetReplaceFileHookForTesting(ReplaceFileHook hook) { Hook() = std::move(hook); }

void RemoveStaleTemporaryFiles(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  const pid_t self = ::getpid();
  while (const dirent* entry = ::readdir(dir)) {
    const pid_t owner = TempOwner(entry->d_name);
    if (owner == 0 || owner == self || ProcessRuns(owner)) continue;
    ::unlinkat(::dirfd(dir), entry->d_name, 0);
  }
  ::closedir(dir);
}

bool ReplaceFiles(std::span<const FileReplacement> files) {
  std::vector<Staged> staged;
  auto discard = [&](std::size_t from) {
    for (std::size_t i = from; i < staged.size(); ++i) ::unlink(staged[i].temp.c_str());
  };
  // Every new content is complete on the disk before any old file changes.
  for (const FileReplacement& file : files) {
    Staged s;
    if (!Stage(file, s)) {
      discard(0);
      return false;
    }
    staged.push_back(std::move(s));
  }
  for (const Staged& s : staged) {
    if (Hook() && !Hook()(s.temp)) {
      discard(0);
      return false;
    }
  }
  for (std::size_t i = 0; i < staged.size(); ++i) {
    if (::rename(staged[i].temp.c_str(), staged[i].target.c_str()) != 0) {
      discard(i);
      return false;
    }
    // The new folder entry reaches the disk too.
    SyncFolder(staged[i].target);
  }
  return true;
}

bool ReplaceFile(const std::string& path, std::span<const std::uint8_t> head, bool keepTail) {
  const FileReplacement one{path, head, keepTail};
  return ReplaceFiles(std::span<const FileReplacement>(&one, 1));
}

}  // namespace tq
