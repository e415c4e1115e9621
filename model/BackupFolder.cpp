/*
 * Names, lists, prunes and writes the radio backups kept in one folder. SaveBackup encodes the
 * document, creates its files under the first free sequence number of the timestamped name, then
 * calls PruneBackups, which relies on ListBackups sorting ParseBackupName matches oldest first.
 * BackupBaseName and ParseBackupName agree on one shape, so only files this code could have named
 * are listed or removed. PrepareBackupFolder stands apart and proves the folder writable before a
 * save is tried.
 */
#include "model/BackupFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <tuple>

#include "model/DataFile.h"
#include "model/ImageFile.h"

namespace tq {

BackupTime BackupTimeNow() {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  // localtime_r fills t without a shared static buffer; tm_year counts from 1900 and tm_mon from
  // 0, hence the offsets.
  localtime_r(&now, &t);
  return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMaxSerialChars = 16;
constexpr std::size_t kStampLength = 17;  // "YYYY-MM-DD_HHMMSS"

// The cast keeps std::isalnum defined for chars above 127.
bool SerialChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-'; }
bool Digit(char c) { return c >= '0' && c <= '9'; }

bool IsStamp(const std::string& s) {
  if (s.size() != kStampLength) return false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    // Positions 4 and 7 are the date dashes and 10 the underscore; positions 0-3, 5-6, 8-9 and
    // 11-16 must be digits.
    const bool ok = (i == 4 || i == 7) ? c == '-' : i == 10 ? c == '_' : Digit(c);
    if (!ok) return false;
  }
  return true;
}

bool EndsWithNoCase(const std::string& s, const std::string& tail) {
  if (s.size() < tail.size()) return false;
  // Compares from the end and lowers only the name's characters, so tail must be given in lower
  // case: ".dat" matches "X.DAT".
  return std::equal(tail.rbegin(), tail.rend(), s.rbegin(),
                    [](char t, char c) { return std::tolower(static_cast<unsigned char>(c)) == t; });
}

// Called only with paths already parsed as ending in ".dat", whose four characters it replaces.
std::string SidePath(const std::string& datPath) { return datPath.substr(0, datPath.size() - 4) + ".NVD"; }

}  // namespace

std::string SerialForFileName(const std::string& serial) {
  std::string out;
  for (const char c : serial)
    if (SerialChar(c) && out.size() < kMaxSerialChars) out += c;
  return out;
}

std::string BackupBaseName(const std::string& serial, const BackupTime& t, int sequence) {
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d_%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute,
                t.second);
  const std::string sn = SerialForFileName(serial);
  // Example: serial "AB 12" with sequence 3 gives "SNAB12_<stamp>_3"; sequence 1 adds no suffix.
  std::string name = (sn.empty() ? std::string() : "SN" + sn + "_") + stamp;
  if (sequence >= 2) name += "_" + std::to_string(sequence);
  return name;
}

BackupName ParseBackupName(const std::string& fileName) {
  BackupName result;
  if (!EndsWithNoCase(fileName, ".dat")) return result;
  std::string rest = fileName.substr(0, fileName.size() - 4);
  if (rest.rfind("SN", 0) == 0) {
    const auto bar = rest.find('_');
    // Refuses a name with no '_' after "SN", an empty serial (bar == 2), or one longer than
    // SerialForFileName ever writes.
    if (bar == std::string::npos || bar == 2 || bar - 2 > kMaxSerialChars) return result;
    const std::string serial = rest.substr(2, bar - 2);
    if (!std::all_of(serial.begin(), serial.end(), SerialChar)) return result;
    result.serial = serial;
    rest = rest.substr(bar + 1);
  }
  // A name without "SN" is parsed from its start, so "SN" is the only prefix that may stand before
  // the stamp.
  if (rest.size() < kStampLength || !IsStamp(rest.substr(0, kStampLength))) return result;
  result.stamp = rest.substr(0, kStampLength);
  const std::string tail = rest.substr(kStampLength);
  if (!tail.empty()) {
    // "_<n>", n >= 2, no leading zero, a few digits at most.
    if (tail.size() < 2 || tail.size() > 6 || tail[0] != '_' || tail[1] == '0' ||
        !std::all_of(tail.begin() + 1, tail.end(), Digit))
      return result;
    // The checks above leave one to five digits with no leading zero, so stoi cannot fail or
    // overflow here.
    result.sequence = std::stoi(tail.substr(1));
    // "_1" passes the digit checks but is refused: sequence 1 is written without a suffix, so each
    // backup has only one name.
    if (result.sequence < 2) return result;
  }
  result.ok = true;
  return result;
}

std::vector<std::string> ListBackups(const std::string& folder) {
  struct Entry {
    BackupName name;
    std::string file;
    std::string path;
  };
  std::vector<Entry> entries;
  std::error_code ec;
  // A folder that cannot be opened or read further ends the loop quietly with the entries found so
  // far, none for a missing folder.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    // An entry whose type cannot be told is skipped; the listing goes on.
    if (!it->is_regular_file(typeError)) continue;
    const std::string file = it->path().filename().string();
    const BackupName name = ParseBackupName(file);
    if (name.ok) entries.push_back({name, file, it->path().string()});
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    // The stamp text sorts by time because its fields are fixed-width and most significant first;
    // the file name breaks ties, as for the same stamp under two serials.
    return std::tie(a.name.stamp, a.name.sequence, a.file) < std::tie(b.name.stamp, b.name.sequence, b.file);
  });
  std::vector<std::string> paths;
  paths.reserve(entries.size());
  for (const Entry& e : entries) paths.push_back(e.path);
  return paths;
}

std::vector<std::string> PruneBackups(const std::string& folder, int keep) {
  // A negative keep counts as 0, which removes every backup of ours.
  keep = std::max(keep, 0);
  const std::vector<std::string> all = ListBackups(folder);
  std::vector<std::string> removed;
  if (static_cast<int>(all.size()) <= keep) return removed;
  // Example: 53 backups with keep 50 drop three, the first three of the oldest-first list.
  const std::size_t drop = all.size() - static_cast<std::size_t>(keep);
  for (std::size_t i = 0; i < drop; ++i) {
    std::error_code ec;
    // Only a ".dat" actually removed is reported; its side file is removed either way and any
    // failure there ignored.
    if (fs::remove(all[i], ec)) removed.push_back(all[i]);
    fs::remove(SidePath(all[i]), ec);
  }
  return removed;
}

bool PrepareBackupFolder(const std::string& folder, std::string& why, int& error) {
  std::error_code ec;
  error = 0;
  // An empty folder name is refused with ENOENT as its error number.
  if (folder.empty()) {
    why = "no folder given";
    error = ENOENT;
    return false;
  }
  fs::create_directories(folder, ec);
  if (ec) {
    why = ec.message();
    error = ec.value();
    return false;
  }
  // Catches a path that exists but is no folder.
  if (!fs::is_directory(folder, ec)) {
    error = ENOTDIR;
    why = std::strerror(error);
    return false;
  }
  // The permission bits do not tell root's view (nor a file system mounted
  // read-only): create a file to be sure, and keep the system's reason.
  const fs::path probe = fs::path(folder) / (".tqprobe" + std::to_string(::getpid()));
  // O_EXCL fails rather than reuse an existing file, O_NOFOLLOW does not follow a symbolic link at
  // that name, and the process id gives each program its own probe name.
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  // An existing probe name counts as success; only other errors are reported, with the system's
  // text.
  if (fd < 0 && errno != EEXIST) {
    error = errno;
    why = std::strerror(error);
    return false;
  }
  if (fd >= 0) ::close(fd);
  // The probe name is removed in both cases; a failure to remove it is ignored.
  fs::remove(probe, ec);
  return true;
}

bool PrepareBackupFolder(const std::string& folder, std::string& why) {
  int error = 0;
  return PrepareBackupFolder(folder, why, error);
}

std::string BackupFolderBeside(const std::string& settingsFile) {
  // The settings file's path may name the program's folder and its parent
  // ("<root>/V200/../language/mysetup.ini"); the backups folder is shown to
  // the user, so it is given without the detour.
  const fs::path folder = fs::path(settingsFile).parent_path().parent_path();
  // lexically_normal drops the ".." detour without touching the disk: "<root>/V200/../backups"
  // becomes "<root>/backups".
  return (folder / kBackupFolderName).lexically_normal().string();
}

SavedBackup SaveBackup(const Document& radio, const std::string& folder, const std::string& serial,
                       const BackupTime& when, int keep) {
  // What a save of the radio's document writes: the image with its Model
  // from the current model and band, the side record, the test data.
  Document backup = radio;
  // Refreshed on a copy, so the caller's document is left as it was.
  RefreshModelRecord(backup);
  const auto image = file::EncodeImage(backup.working);
  const auto side = file::EncodeSide(backup.workingSide);
  SavedBackup saved;
  // Sequences are tried upward from 1; the bytes are encoded once, before the loop, and reused for
  // every name tried.
  for (int sequence = 1; sequence < 100000; ++sequence) {
    const std::string base = (fs::path(folder) / BackupBaseName(serial, when, sequence)).string();
    const std::string dat = base + ".dat";
    const std::string nvd = SideFileName(dat);
    const std::string ted = TestDataFileName(dat);
    std::vector<FileReplacement> files{{dat, image, false}, {nvd, side, false}};
    // In factory test mode the test data goes as a third file in the same call.
    if (radio.testMode) files.push_back({ted, radio.workingTest, false});
    int error = 0;
    // Exists moves on to the next sequence; Failed ends the save with the system's error number
    // and its text.
    switch (CreateNewFiles(files, error)) {
      case CreateOutcome::Created:
        // Pruning runs only after a successful create, so the new backup is counted among those
        // kept; what it removed is not reported.
        PruneBackups(folder, keep);
        saved.path = dat;
        return saved;
      case CreateOutcome::Exists:
        continue;  // taken, by a backup of the same second: the next number
      case CreateOutcome::Failed:
        saved.error = error;
        saved.why = std::strerror(error);
        return saved;
    }
  }
  // Reached only when sequences 1 to 99999 are all taken; reported as EEXIST.
  saved.error = EEXIST;
  saved.why = std::strerror(saved.error);
  return saved;
}

}  // namespace tq
