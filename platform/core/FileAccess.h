#pragma once
// Plain file access shared by the data files and the INI files: reading a
// regular file without ever blocking on a FIFO or a device, and replacing one
// or more files atomically.
//
// A replacement writes each new content completely to a temporary file in the
// target's folder, flushes it to the disk, and only when every temporary file
// is complete renames them over their targets; a failure before that leaves
// every old file exactly as it was and no temporary file behind. Temporary
// files are named ".tq<pid>_<n>.tmp"; one left by a process that no longer
// runs (killed between writing and renaming) is removed by the next
// replacement in the same folder.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace tq {

// Reads at most maxSize bytes from the start of a regular file and tells its
// full size. False, without blocking, when the path is no regular file (a
// FIFO, a device, a folder) or cannot be read.
bool ReadRegularFile(const std::string& path, std::size_t maxSize, std::vector<std::uint8_t>& bytes,
                     std::uint64_t& size);

struct FileReplacement {
  std::string path;
  std::span<const std::uint8_t> head;
  // Keep whatever bytes the old file had beyond head.size().
  bool keepTail = false;
};

// Replaces every file of the list, or none: see above. A symbolic link is
// followed (the file it names is replaced), the old file's permissions are
// kept, and a target that exists but is no regular file or may not be written
// is refused.
bool ReplaceFiles(std::span<const FileReplacement> files);
// One file.
bool ReplaceFile(const std::string& path, std::span<const std::uint8_t> head, bool keepTail);

// Test support: called with each temporary file's path just before it
// replaces its target; returning false makes the replacement fail there.
using ReplaceFileHook = std::function<bool(const std::string& temporaryPath)>;
void SetReplaceFileHookForTesting(ReplaceFileHook hook);

// Removes the temporary files of processes that no longer run from a folder.
void RemoveStaleTemporaryFiles(const std::string& folder);

}  // namespace tq
