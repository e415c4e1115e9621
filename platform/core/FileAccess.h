#pragma once
// Plain file access shared by the data files and the INI files: reading a
// regular file without ever blocking on a FIFO or a device, and replacing one
// file, or a group of files that belong together, atomically.
//
// One file: the new content is written completely to a temporary file in the
// target's folder and flushed to the disk, and only then renamed over the
// target; a failure before the rename leaves the old file exactly as it was
// and no temporary file behind.
//
// A group (a data file and its side file): every new content is complete on
// the disk, and a copy of every old file is kept beside it, before the first
// rename. A note in the folder, ".<first file's name>.tqsave", marks the
// renames in progress; it names the files of the group and whether each
// existed. Only when every file has been renamed into place is the note
// removed, and that removal is the moment the group counts as saved. A rename
// that fails puts every old file back from its copy at once; a save killed
// while the note exists is put back by RecoverReplacement, which every open of
// the data file runs first. So after a failure or a kill at any point the
// group holds either every old content or every new one. The copies are named
// ".<file's name>.tqold"; the note and the copies are written only under an
// advisory lock on the folder, which also keeps two saves of the same group
// from running at once.
//
// Temporary files are named ".tq<pid>_<n>.tmp". The process writing one holds
// a lock on it (flock) until it has been renamed or removed; a temporary file
// of ours (same owner) that nobody holds locked belongs to a process that was
// killed, and the next replacement in that folder removes it. The rule does
// not depend on process ids: a process id in use again changes nothing.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace tq {

// Reads at most maxSize bytes from the start of a regular file and tells its
// full size. A file whose size reads as 0 (the system's /proc files) is read
// by its content; its size is then what it held, or more than maxSize when
// it held more. False, without blocking, when the path is no regular file (a
// FIFO, a device, a folder) or cannot be read.
bool ReadRegularFile(const std::string& path, std::size_t maxSize, std::vector<std::uint8_t>& bytes,
                     std::uint64_t& size);

struct FileReplacement {
  std::string path;
  std::span<const std::uint8_t> head;
  // Keep whatever bytes the old file had beyond head.size().
  bool keepTail = false;
};

enum class ReplaceOutcome {
  Replaced,     // every file holds its new content
  Unchanged,    // failed: every file holds its old content (or is still missing)
  NotRestored,  // failed after a rename, and an old file could not be put back
                // yet: the note and the copies stay, and the next
                // RecoverReplacement of the group puts the old files back
};

// Replaces every file of the list, or none: see above. A symbolic link is
// followed (the file it names is replaced), the old file's permissions are
// kept, and a target that exists but is no regular file or may not be written
// is refused.
ReplaceOutcome ReplaceFiles(std::span<const FileReplacement> files);
// One file; true when it was replaced.
bool ReplaceFile(const std::string& path, std::span<const std::uint8_t> head, bool keepTail);

enum class CreateOutcome {
  Created,  // every file holds its content under its name
  Exists,   // a file of that name exists already: nothing was created, nothing replaced
  Failed,   // could not be created (error tells why): nothing was created
};
// Creates every file of the list under its name, none of which may exist yet:
// an existing file is never replaced, whoever made it in the meantime (another
// program, a second run at the same moment). Each content is complete on the
// disk under a temporary name before it takes its name, and taking the name
// fails when the name is there already. A failure removes what this call
// created. `error` is the system's error number of a failure (0 otherwise).
// keepTail is not used.
CreateOutcome CreateNewFiles(std::span<const FileReplacement> files, int& error);

enum class RecoverOutcome {
  Nothing,     // no replacement of the group was interrupted
  RolledBack,  // one was: every file of the group holds its old content again
  Failed,      // one was, and the old contents could not be put back (yet)
};
// Puts back the group of files a replacement was interrupted in, from the note
// and the copies it left. `paths` names the group as ReplaceFiles was given it
// (the data file first). A note that is not ours (another owner, other files)
// is left alone. Leftover copies of a completed replacement are removed.
RecoverOutcome RecoverReplacement(std::span<const std::string> paths);

// Removes the temporary files that killed processes left in a folder.
void RemoveStaleTemporaryFiles(const std::string& folder);

// --- Test support -----------------------------------------------------------------

// The steps of a replacement and of a recovery at which a test may make the
// file system fail, or stop the process dead (as a kill would: nothing after
// that point runs, every descriptor and lock is let go).
enum class FileStep {
  WriteTemporary,  // a new content written to its temporary file (path: the temporary file)
  SyncTemporary,   // that file flushed to the disk
  Backup,          // an old file copied aside (path: the copy)
  SyncBackup,      // the copy flushed
  WriteJournal,    // the note of a group replacement written (path: its temporary file)
  SyncJournal,     // the note flushed
  CommitJournal,   // the note renamed into place (path: the note)
  Rename,          // a temporary file renamed over its target (path: the target)
  SyncFolder,      // a folder flushed after renames (path: the folder)
  RemoveJournal,   // the note removed: the group now holds its new contents
  Restore,         // an old file put back from its copy (path: the target)
  RemoveNew,       // a file that did not exist before removed again (path: the target)
};
enum class StepFault { None, Fail, Crash };
using FileFaultHook = std::function<StepFault(FileStep step, const std::string& path)>;
void SetFileFaultHookForTesting(FileFaultHook hook);
// The system's error number a failed step reports (EIO unless set).
void SetFileFaultErrorForTesting(int error);

// Called with each temporary file's path just before it replaces its target;
// returning false makes that rename fail.
using ReplaceFileHook = std::function<bool(const std::string& temporaryPath)>;
void SetReplaceFileHookForTesting(ReplaceFileHook hook);

}  // namespace tq
