#include "platform/core/FileAccess.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cerrno>
#include <filesystem>
#include <string_view>
#include <utility>

namespace tq {
namespace {

namespace fs = std::filesystem;

// --- The test seam ------------------------------------------------------------------

// A dead stop asked for by a test: unwinds to the public routine, which lets
// every descriptor go and returns at once, leaving the files as a kill would.
struct Abandoned {};

FileFaultHook& FaultHook() {
  static FileFaultHook hook;
  return hook;
}

ReplaceFileHook& RenameHook() {
  static ReplaceFileHook hook;
  return hook;
}

int& FaultError() {
  static int error = EIO;
  return error;
}

// True to carry out a step; false (errno EIO, or the error a test chose) when
// a test makes it fail.
bool Go(FileStep step, const std::string& path) {
  if (!FaultHook()) return true;
  switch (FaultHook()(step, path)) {
    case StepFault::None:
      return true;
    case StepFault::Fail:
      errno = FaultError();
      return false;
    case StepFault::Crash:
      throw Abandoned{};
  }
  return true;
}

// --- Descriptors -------------------------------------------------------------------------

class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd& operator=(Fd&& other) noexcept {
    if (this != &other) {
      Reset();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  ~Fd() { Reset(); }
  int get() const { return fd_; }
  bool ok() const { return fd_ >= 0; }
  void Reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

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
  const Fd in(OpenRegular(path));
  if (!in.ok()) return false;
  bool ok = ::lseek(in.get(), static_cast<off_t>(offset), SEEK_SET) >= 0;
  std::vector<std::uint8_t> buffer(1 << 16);
  while (ok) {
    const ssize_t r = ::read(in.get(), buffer.data(), buffer.size());
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) ok = false;
    if (r <= 0) break;
    ok = WriteAll(fd, buffer.data(), static_cast<std::size_t>(r));
  }
  return ok;
}

fs::path FolderOf(const fs::path& file) { return file.has_parent_path() ? file.parent_path() : fs::path("."); }

// Flushes a folder's entries to the disk. A folder that cannot be opened for
// it, or a file system that cannot flush folders, has nothing more to do.
bool SyncFolder(const fs::path& folder) {
  if (!Go(FileStep::SyncFolder, folder.string())) return false;
  const Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir.ok()) return true;
  return ::fsync(dir.get()) == 0 || errno == EINVAL || errno == EROFS;
}

// Every folder of a list of files, once each.
std::vector<fs::path> FoldersOf(const std::vector<fs::path>& files) {
  std::vector<fs::path> folders;
  for (const fs::path& f : files)
    if (std::find(folders.begin(), folders.end(), FolderOf(f)) == folders.end()) folders.push_back(FolderOf(f));
  return folders;
}

// --- Temporary files ---------------------------------------------------------------------

constexpr std::string_view kTempPrefix = ".tq";
constexpr std::string_view kTempSuffix = ".tmp";

std::string TempName(unsigned n) {
  return std::string(kTempPrefix) + std::to_string(::getpid()) + "_" + std::to_string(n) + std::string(kTempSuffix);
}

bool AllDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// ".tq<digits>_<digits>.tmp"
bool IsTemporaryName(std::string_view name) {
  if (name.size() <= kTempPrefix.size() + kTempSuffix.size() || !name.starts_with(kTempPrefix) ||
      !name.ends_with(kTempSuffix))
    return false;
  name.remove_prefix(kTempPrefix.size());
  name.remove_suffix(kTempSuffix.size());
  const auto underscore = name.find('_');
  return underscore != std::string_view::npos && AllDigits(name.substr(0, underscore)) &&
         AllDigits(name.substr(underscore + 1));
}

// A new temporary file in a folder, locked for as long as `fd` stays open.
// A cleaner that found the name before the lock was taken may have removed
// it in between; the name is then given up and the next one tried.
bool CreateTemporary(const fs::path& folder, Fd& fd, std::string& path) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    path = (folder / TempName(counter++)).string();
    Fd f(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666));
    if (!f.ok()) {
      if (errno == EEXIST) continue;
      return false;
    }
    // Blocks only while a cleaner holds the lock to remove the file.
    while (::flock(f.get(), LOCK_EX) != 0 && errno == EINTR) {
    }
    struct stat mine {}, named {};
    if (::fstat(f.get(), &mine) != 0) return false;
    if (::lstat(path.c_str(), &named) != 0 || !SameFile(mine, named)) continue;
    fd = std::move(f);
    return true;
  }
  return false;
}

// --- Targets -------------------------------------------------------------------------------

// The file a replacement writes, named the same way by every run: a link is
// followed, and the folder is named without links.
bool ResolveTarget(const std::string& path, fs::path& out) {
  if (path.empty()) return false;
  std::error_code ec;
  fs::path p = fs::absolute(path, ec);
  if (ec) return false;
  if (fs::is_symlink(p, ec)) {
    out = fs::weakly_canonical(p, ec);
    return !ec;
  }
  const fs::path folder = fs::weakly_canonical(FolderOf(p), ec);
  if (ec) return false;
  out = folder / p.filename();
  return true;
}

struct Target {
  fs::path path;  // resolved
  bool existed = false;
  struct stat old {};
};

// What a replacement finds at its target; false for a target it refuses.
bool InspectTarget(const fs::path& resolved, Target& t) {
  t.path = resolved;
  t.existed = ::stat(resolved.c_str(), &t.old) == 0;
  if (t.existed && !S_ISREG(t.old.st_mode)) return false;
  // A file the user may not write stays as it is, as an in-place write would.
  if (t.existed && ::access(resolved.c_str(), W_OK) != 0) return false;
  return true;
}

// One new content, complete on the disk under a locked temporary name.
struct Staged {
  std::string temp;
  Fd lock;
};

bool Stage(const FileReplacement& file, const Target& target, Staged& out) {
  Fd fd;
  std::string temp;
  if (!CreateTemporary(FolderOf(target.path), fd, temp)) return false;
  bool ok = Go(FileStep::WriteTemporary, temp) && WriteAll(fd.get(), file.head.data(), file.head.size());
  if (ok && file.keepTail && target.existed && static_cast<std::uint64_t>(target.old.st_size) > file.head.size())
    ok = CopyFrom(target.path.string(), file.head.size(), fd.get());
  if (ok && target.existed) ok = ::fchmod(fd.get(), target.old.st_mode & 07777) == 0;
  if (ok) ok = Go(FileStep::SyncTemporary, temp) && ::fsync(fd.get()) == 0;
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  out.temp = std::move(temp);
  out.lock = std::move(fd);
  return true;
}

// --- Groups: the note and the copies of the old files --------------------------------------------

constexpr std::string_view kJournalMagic = "TQSAVE1\n";
constexpr std::size_t kMaxJournalSize = 64 * 1024;

fs::path JournalPath(const fs::path& first) { return FolderOf(first) / ("." + first.filename().string() + ".tqsave"); }
fs::path CopyPath(const fs::path& target) { return FolderOf(target) / ("." + target.filename().string() + ".tqold"); }

struct Entry {
  fs::path target;
  bool existed = false;
  bool operator==(const Entry&) const = default;
};

// The note: the magic line, then per file "0" or "1" (existed) and its path, each ended by NUL.
std::string JournalText(const std::vector<Entry>& entries) {
  std::string text(kJournalMagic);
  for (const Entry& e : entries) {
    text += e.existed ? '1' : '0';
    text += e.target.string();
    text += '\0';
  }
  return text;
}

bool ParseJournal(const std::vector<std::uint8_t>& bytes, std::vector<Entry>& entries) {
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (!text.starts_with(kJournalMagic)) return false;
  std::size_t i = kJournalMagic.size();
  while (i < text.size()) {
    const auto end = text.find('\0', i);
    if (end == std::string_view::npos || end - i < 2 || (text[i] != '0' && text[i] != '1')) return false;
    entries.push_back(Entry{fs::path(std::string(text.substr(i + 1, end - i - 1))), text[i] == '1'});
    i = end + 1;
  }
  return !entries.empty();
}

// A regular file of ours; the only kind the note, the copies and the
// temporary files may be. In a folder others may write, nobody else can make
// the program take their file for one of these.
bool OursAt(const fs::path& path, struct stat& st) {
  return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
}

// An advisory lock on a folder, held while a group is saved or put back.
class FolderLock {
 public:
  explicit FolderLock(const fs::path& folder) : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (fd_.ok())
      while (::flock(fd_.get(), LOCK_EX) != 0 && errno == EINTR) {
      }
  }

 private:
  Fd fd_;
};

// A copy of an old file beside it, complete on the disk.
bool WriteCopy(const Target& t) {
  const std::string copy = CopyPath(t.path).string();
  if (::unlink(copy.c_str()) != 0 && errno != ENOENT) return false;
  if (!Go(FileStep::Backup, copy)) return false;
  Fd fd(::open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (!fd.ok()) return false;
  bool ok = CopyFrom(t.path.string(), 0, fd.get()) && ::fchmod(fd.get(), t.old.st_mode & 07777) == 0;
  if (ok) ok = Go(FileStep::SyncBackup, copy) && ::fsync(fd.get()) == 0;
  if (!ok) ::unlink(copy.c_str());
  return ok;
}

void RemoveCopies(const std::vector<Entry>& entries) {
  for (const Entry& e : entries) {
    struct stat st {};
    if (OursAt(CopyPath(e.target), st)) ::unlink(CopyPath(e.target).c_str());
  }
}

// The note, written under a temporary name and renamed into place. False
// when it is not in place afterwards.
bool WriteJournal(const fs::path& journal, const std::vector<Entry>& entries) {
  Fd fd;
  std::string temp;
  if (!CreateTemporary(FolderOf(journal), fd, temp)) return false;
  const std::string text = JournalText(entries);
  bool ok = Go(FileStep::WriteJournal, temp) &&
            WriteAll(fd.get(), reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  if (ok) ok = Go(FileStep::SyncJournal, temp) && ::fsync(fd.get()) == 0;
  if (ok) ok = Go(FileStep::CommitJournal, journal.string()) && ::rename(temp.c_str(), journal.c_str()) == 0;
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  if (!SyncFolder(FolderOf(journal))) {
    ::unlink(journal.c_str());
    return false;
  }
  return true;
}

bool RemoveJournal(const fs::path& journal) {
  if (!Go(FileStep::RemoveJournal, journal.string()) || ::unlink(journal.c_str()) != 0) return false;
  SyncFolder(FolderOf(journal));
  return true;
}

// Whether two regular files hold the same bytes.
bool SameContent(const fs::path& a, const fs::path& b) {
  struct stat sa {}, sb {};
  const Fd fa(OpenRegular(a.string(), &sa));
  const Fd fb(OpenRegular(b.string(), &sb));
  if (!fa.ok() || !fb.ok() || sa.st_size != sb.st_size) return false;
  std::vector<std::uint8_t> ba(1 << 16), bb(1 << 16);
  for (;;) {
    const ssize_t ra = ::read(fa.get(), ba.data(), ba.size());
    if (ra < 0 && errno == EINTR) continue;
    if (ra < 0) return false;
    if (ra == 0) return true;
    std::size_t got = 0;
    while (got < static_cast<std::size_t>(ra)) {
      const ssize_t rb = ::read(fb.get(), bb.data() + got, static_cast<std::size_t>(ra) - got);
      if (rb < 0 && errno == EINTR) continue;
      if (rb <= 0) return false;
      got += static_cast<std::size_t>(rb);
    }
    if (!std::equal(ba.begin(), ba.begin() + ra, bb.begin())) return false;
  }
}

// Every file of a group as it was before: an old file from its copy, one that
// did not exist removed. A copy that is missing was put back already; one
// whose file still holds the same bytes is only removed, so a file that may
// be written but not replaced (another owner's, in a folder with the sticky
// bit) never has to be renamed over.
bool PutBack(const std::vector<Entry>& entries) {
  bool ok = true;
  std::vector<fs::path> targets;
  for (const Entry& e : entries) {
    targets.push_back(e.target);
    if (e.existed) {
      const fs::path copy = CopyPath(e.target);
      struct stat st {};
      if (::lstat(copy.c_str(), &st) != 0) {
        if (errno != ENOENT) ok = false;
        continue;
      }
      if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        ok = false;
      } else if (SameContent(copy, e.target)) {
        // Never replaced (or replaced by the same bytes): the copy is not needed.
        ::unlink(copy.c_str());
      } else if (!Go(FileStep::Restore, e.target.string()) || ::rename(copy.c_str(), e.target.c_str()) != 0) {
        ok = false;
      }
    } else if (!Go(FileStep::RemoveNew, e.target.string()) ||
               (::unlink(e.target.c_str()) != 0 && errno != ENOENT)) {
      ok = false;
    }
  }
  for (const fs::path& folder : FoldersOf(targets))
    if (!SyncFolder(folder)) ok = false;
  return ok;
}

// With the folder locked: puts back a group whose note is still there.
RecoverOutcome RecoverLocked(const std::vector<fs::path>& targets) {
  const fs::path journal = JournalPath(targets.front());
  struct stat st {};
  if (::lstat(journal.c_str(), &st) != 0) {
    // No replacement in progress: copies left by one that completed go.
    std::vector<Entry> entries;
    for (const fs::path& t : targets) entries.push_back(Entry{t, true});
    RemoveCopies(entries);
    return RecoverOutcome::Nothing;
  }
  if (!OursAt(journal, st) || static_cast<std::uint64_t>(st.st_size) > kMaxJournalSize) return RecoverOutcome::Nothing;
  std::vector<std::uint8_t> bytes;
  std::uint64_t size = 0;
  std::vector<Entry> entries;
  if (!ReadRegularFile(journal.string(), kMaxJournalSize, bytes, size) || !ParseJournal(bytes, entries))
    return RecoverOutcome::Nothing;
  // Only the group asked about: a note never names other files for us to touch.
  if (entries.size() != targets.size()) return RecoverOutcome::Nothing;
  for (std::size_t i = 0; i < targets.size(); ++i)
    if (entries[i].target != targets[i]) return RecoverOutcome::Nothing;
  if (!PutBack(entries) || !RemoveJournal(journal)) return RecoverOutcome::Failed;
  // The temporary files the cut-off save left go as well.
  for (const fs::path& folder : FoldersOf(targets)) RemoveStaleTemporaryFiles(folder.string());
  return RecoverOutcome::RolledBack;
}

bool ResolveAll(std::span<const std::string> paths, std::vector<fs::path>& out) {
  for (const std::string& p : paths) {
    fs::path r;
    if (!ResolveTarget(p, r)) return false;
    out.push_back(std::move(r));
  }
  return !out.empty();
}

ReplaceOutcome ReplaceOne(const FileReplacement& file) {
  fs::path resolved;
  Target target;
  if (!ResolveTarget(file.path, resolved) || !InspectTarget(resolved, target)) return ReplaceOutcome::Unchanged;
  RemoveStaleTemporaryFiles(FolderOf(resolved).string());
  Staged staged;
  if (!Stage(file, target, staged)) return ReplaceOutcome::Unchanged;
  if ((RenameHook() && !RenameHook()(staged.temp)) || !Go(FileStep::Rename, resolved.string()) ||
      ::rename(staged.temp.c_str(), resolved.c_str()) != 0) {
    ::unlink(staged.temp.c_str());
    return ReplaceOutcome::Unchanged;
  }
  // The new folder entry reaches the disk too.
  SyncFolder(FolderOf(resolved));
  return ReplaceOutcome::Replaced;
}

ReplaceOutcome ReplaceGroup(std::span<const FileReplacement> files) {
  std::vector<std::string> paths;
  for (const FileReplacement& f : files) paths.push_back(f.path);
  std::vector<fs::path> resolved;
  if (!ResolveAll(paths, resolved)) return ReplaceOutcome::Unchanged;
  const fs::path journal = JournalPath(resolved.front());
  const FolderLock lock(FolderOf(journal));
  // A save of this group that was interrupted is put back first.
  if (RecoverLocked(resolved) == RecoverOutcome::Failed) return ReplaceOutcome::NotRestored;

  std::vector<Target> targets(files.size());
  for (std::size_t i = 0; i < files.size(); ++i)
    if (!InspectTarget(resolved[i], targets[i])) return ReplaceOutcome::Unchanged;
  const std::vector<fs::path> folders = FoldersOf(resolved);
  for (const fs::path& folder : folders) RemoveStaleTemporaryFiles(folder.string());

  // Every new content complete on the disk, and a copy of every old file.
  std::vector<Staged> staged;
  auto discard = [&staged] {
    for (Staged& s : staged)
      if (!s.temp.empty()) ::unlink(s.temp.c_str());
  };
  for (std::size_t i = 0; i < files.size(); ++i) {
    Staged s;
    if (!Stage(files[i], targets[i], s)) {
      discard();
      return ReplaceOutcome::Unchanged;
    }
    staged.push_back(std::move(s));
  }
  std::vector<Entry> entries;
  for (const Target& t : targets) entries.push_back(Entry{t.path, t.existed});
  for (const Target& t : targets) {
    if (t.existed && !WriteCopy(t)) {
      RemoveCopies(entries);
      discard();
      return ReplaceOutcome::Unchanged;
    }
  }
  // From the note on, an interruption is put back.
  if (!WriteJournal(journal, entries)) {
    RemoveCopies(entries);
    discard();
    return ReplaceOutcome::Unchanged;
  }

  bool done = true;
  for (std::size_t i = 0; i < staged.size() && done; ++i) {
    if ((RenameHook() && !RenameHook()(staged[i].temp)) || !Go(FileStep::Rename, resolved[i].string()) ||
        ::rename(staged[i].temp.c_str(), resolved[i].c_str()) != 0) {
      done = false;
      break;
    }
    staged[i].temp.clear();  // renamed: nothing left to discard
  }
  for (std::size_t i = 0; i < folders.size() && done; ++i) done = SyncFolder(folders[i]);
  // Removing the note is the moment the group holds its new contents.
  if (done && RemoveJournal(journal)) {
    RemoveCopies(entries);
    return ReplaceOutcome::Replaced;
  }
  discard();
  if (PutBack(entries) && RemoveJournal(journal)) return ReplaceOutcome::Unchanged;
  return ReplaceOutcome::NotRestored;
}

// Gives a complete temporary file the target's name, unless that name exists.
bool PlaceNew(const std::string& temp, const fs::path& target) {
  if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return false;
  // A file system without that rename: a second name, then the temporary one goes.
  if (::link(temp.c_str(), target.c_str()) != 0) return false;
  ::unlink(temp.c_str());
  return true;
}

CreateOutcome CreateGroup(std::span<const FileReplacement> files, int& error) {
  struct Made {
    fs::path target;
    std::string temp;
    Fd lock;
    bool placed = false;
  };
  std::vector<Made> made;
  const auto fail = [&](int e) {
    for (Made& m : made) {
      if (m.placed) ::unlink(m.target.c_str());
      if (!m.temp.empty()) ::unlink(m.temp.c_str());
    }
    if (e == EEXIST) return CreateOutcome::Exists;
    error = e != 0 ? e : EIO;
    return CreateOutcome::Failed;
  };
  std::vector<fs::path> targets;
  for (const FileReplacement& f : files) {
    fs::path resolved;
    if (!ResolveTarget(f.path, resolved)) return fail(ENOENT);
    targets.push_back(resolved);
  }
  const std::vector<fs::path> folders = FoldersOf(targets);
  for (const fs::path& folder : folders) RemoveStaleTemporaryFiles(folder.string());
  for (std::size_t i = 0; i < files.size(); ++i) {
    Made m;
    m.target = targets[i];
    if (!CreateTemporary(FolderOf(m.target), m.lock, m.temp)) return fail(errno);
    made.push_back(std::move(m));
    Made& last = made.back();
    errno = 0;
    if (!Go(FileStep::WriteTemporary, last.temp) ||
        !WriteAll(last.lock.get(), files[i].head.data(), files[i].head.size()))
      return fail(errno);
    if (!Go(FileStep::SyncTemporary, last.temp) || ::fsync(last.lock.get()) != 0) return fail(errno);
  }
  for (Made& m : made) {
    if (!Go(FileStep::Rename, m.target.string()) || !PlaceNew(m.temp, m.target)) return fail(errno);
    m.placed = true;
    m.temp.clear();
  }
  for (const fs::path& folder : folders) SyncFolder(folder);
  return CreateOutcome::Created;
}

}  // namespace

CreateOutcome CreateNewFiles(std::span<const FileReplacement> files, int& error) {
  error = 0;
  try {
    if (files.empty()) return CreateOutcome::Created;
    return CreateGroup(files, error);
  } catch (const Abandoned&) {
    error = EIO;
    return CreateOutcome::Failed;
  }
}

bool ReadRegularFile(const std::string& path, std::size_t maxSize, std::vector<std::uint8_t>& bytes,
                     std::uint64_t& size) {
  bytes.clear();
  size = 0;
  struct stat st {};
  const Fd fd(OpenRegular(path, &st));
  if (!fd.ok()) return false;
  size = static_cast<std::uint64_t>(st.st_size);
  if (size > 0) {
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(size, maxSize));
    bytes.resize(want);
    std::size_t got = 0;
    while (got < want) {
      const ssize_t r = ::read(fd.get(), bytes.data() + got, want - got);
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) break;
      got += static_cast<std::size_t>(r);
    }
    // A file that shrank while being read is a read error.
    return got == want;
  }
  // A size of 0 may be a file whose content the system makes as it is read
  // (/proc): read what it holds, up to one byte beyond the limit, so that
  // its size is told by its content.
  std::uint8_t chunk[4096];
  for (;;) {
    const ssize_t r = ::read(fd.get(), chunk, sizeof chunk);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return false;
    if (r == 0) break;
    size += static_cast<std::uint64_t>(r);
    const std::size_t room = maxSize - std::min(bytes.size(), maxSize);
    bytes.insert(bytes.end(), chunk, chunk + std::min(room, static_cast<std::size_t>(r)));
    if (size > maxSize) break;
  }
  return true;
}

void SetFileFaultHookForTesting(FileFaultHook hook) { FaultHook() = std::move(hook); }
void SetReplaceFileHookForTesting(ReplaceFileHook hook) { RenameHook() = std::move(hook); }
void SetFileFaultErrorForTesting(int error) { FaultError() = error; }

void RemoveStaleTemporaryFiles(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  const int dfd = ::dirfd(dir);
  const uid_t me = ::geteuid();
  while (const dirent* entry = ::readdir(dir)) {
    if (!IsTemporaryName(entry->d_name)) continue;
    const int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    Fd f(::openat(dfd, entry->d_name, O_RDONLY | flags));
    if (!f.ok()) f = Fd(::openat(dfd, entry->d_name, O_WRONLY | flags));
    struct stat st {}, named {};
    if (!f.ok() || ::fstat(f.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != me) continue;
    // Locked: a process is writing it (or this file system has no locks).
    if (::flock(f.get(), LOCK_EX | LOCK_NB) != 0) continue;
    // Still the file under that name (not renamed into place meanwhile).
    if (::fstatat(dfd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) != 0 || !SameFile(st, named)) continue;
    ::unlinkat(dfd, entry->d_name, 0);
  }
  ::closedir(dir);
}

ReplaceOutcome ReplaceFiles(std::span<const FileReplacement> files) {
  try {
    if (files.empty()) return ReplaceOutcome::Replaced;
    return files.size() == 1 ? ReplaceOne(files.front()) : ReplaceGroup(files);
  } catch (const Abandoned&) {
    return ReplaceOutcome::NotRestored;
  }
}

bool ReplaceFile(const std::string& path, std::span<const std::uint8_t> head, bool keepTail) {
  const FileReplacement one{path, head, keepTail};
  return ReplaceFiles(std::span<const FileReplacement>(&one, 1)) == ReplaceOutcome::Replaced;
}

RecoverOutcome RecoverReplacement(std::span<const std::string> paths) {
  try {
    std::vector<fs::path> resolved;
    if (!ResolveAll(paths, resolved)) return RecoverOutcome::Nothing;
    const FolderLock lock(FolderOf(JournalPath(resolved.front())));
    return RecoverLocked(resolved);
  } catch (const Abandoned&) {
    return RecoverOutcome::Failed;
  }
}

}  // namespace tq
