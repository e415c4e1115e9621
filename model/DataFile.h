#pragma once
// The open document on disk: the ".dat" data file with its ".NVD" side file
// (and, in factory test mode, the ".ted" test-data file), the loads that open
// a file or take a default data file, the direct save, and the question
// whether the document has changed since it was last loaded or saved.
//
// Every file is replaced atomically: the new content goes to a temporary file
// in the same folder, is flushed to the disk and then renamed over the old
// file. The data file and its side file are saved as one group: after a
// failure or a kill at any point, opening the file gives both old files or
// both new ones (platform/core/FileAccess.h); a save that was cut off is put
// back to the old pair when the file is next opened.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "Document.h"
#include "platform/core/FileAccess.h"
#include "RadioImage.h"
#include "Ui.h"
#include "VersionTable.h"

namespace tq {

// Language keys of the file messages.
inline constexpr int kKeyFileError = 9002;        // read or write error
inline constexpr int kKeyFileLength = 9033;       // not a data file of this program
inline constexpr int kKeySaveQuestion = 9007;     // follows the quoted file name
inline constexpr int kKeyFileFilter = 9001;       // file type text of the dialogs
inline constexpr int kKeyFileVersion = 9064;      // the version message, kind file
inline constexpr int kKeyFileTag = 9065;          // not a data file tag
inline constexpr int kKeySaveUnchanged = 9034;    // a save failed; both files hold what they held before
inline constexpr int kKeySaveNotRestored = 9035;  // a save failed half-way; the old files come back at the next open
inline constexpr int kKeySaveUndone = 9036;       // an interrupted save was undone on open
inline constexpr int kKeySaveUndoFailed = 9037;   // an interrupted save could not be undone on open

// The side file of a data file: its name with the last three characters
// replaced by "NVD" ("a.dat" gives "a.NVD"); empty for a name shorter than three.
std::string SideFileName(const std::string& dataFile);
// The test-data file beside a data file: the name without its last four
// characters followed by ".ted"; empty for a name of three characters or fewer.
std::string TestDataFileName(const std::string& dataFile);

// Whether a format tag is "V" followed by three digits.
bool IsVersionTag(std::string_view tag);

// --- Plain file access -------------------------------------------------------

// Reads a whole file of at most maxSize bytes; false when it cannot be read
// or is longer.
bool ReadFileBytes(const std::string& path, std::vector<std::uint8_t>& bytes, std::size_t maxSize);
// The file's size, or -1 when it is not a readable regular file.
long long FileSize(const std::string& path);
bool IsRegularFile(const std::string& path);

// ReplaceFile, ReplaceFiles and their test hook: platform/core/FileAccess.h.

// --- Side and test-data files -------------------------------------------------

// The side record of a data file: read when the side file exists and is
// exactly five bytes long, otherwise Tag "V200", Flag 1.
SideRecord ReadSideFile(const std::string& dataFile);
bool WriteSideFile(const std::string& dataFile, const SideRecord& side);
// The first sixteen bytes of a ".ted" file; false (target unchanged) when the
// file is missing, shorter or unreadable.
bool ReadTestDataFile(const std::string& path, TestDataRecord& record);
// Writes the sixteen bytes at the start of the file; a longer file keeps the rest.
bool WriteTestDataFile(const std::string& path, const TestDataRecord& record);
// In factory test mode: the ".ted" file beside a data file into / from the
// reference test-data record. No message on failure.
void LoadSideTestData(Document& doc, const std::string& dataFile);
void SaveSideTestData(Document& doc, const std::string& dataFile);

// --- Content of an image read from a file ---------------------------------------

// What a file of the right length may not hold. A ChannelCount outside
// 0..128, or a live channel whose ChNo is outside 1..128 or repeats another,
// would send later steps (pages, packing for the radio, the channel store)
// past the end of their tables; such a file is refused. Every other field is
// taken as it stands: the pages show out-of-range values as their first item,
// the codecs show a non-numeric frequency as the lower band limit.
enum class ImageFault { None, ChannelCount, ChannelNumber };
ImageFault CheckImageContent(const RadioImage& image);

// --- The document operations ------------------------------------------------------

enum class FileStatus {
  Ok,
  BadTag,        // 9065
  OtherVersion,  // the version message (Yes/No)
  BadLength,     // 9033
  BadContent,    // 9033: the right length, but nonsense inside
  ReadError,     // 9002 (open) or nothing shown (default data)
  WriteError,    // 9002
};

// Opening a data file (the file name is already chosen): a save of it that
// was cut off is put back first (9036 tells so; 9037 and a read error when it
// cannot be), then tag and version checks, length check, read into the
// reference image, side file, test data, copy into the working image, current
// model and band from the file. On success the file becomes the current,
// titled file; on any failure the message is shown and the document stays as
// it was.
FileStatus OpenDataFile(Document& doc, const std::string& path, const Ui& ui,
                        const VersionTable& versions, VersionHandOver* handOver);

// The direct save to the current file name: the working image (with its
// Model refreshed from the current model and band) and side record become the
// reference and are written, the data file and side file as one group. A
// failure leaves the reference image as it was, so the document still counts
// as changed, and says what the files hold: 9034 when both are as they were
// (every failure but one), 9035 when a rename failed and the old files could
// not be put back at once (they are put back when the file is next opened).
bool SaveDataFile(Document& doc, const Ui& ui);

// The load of a model's default data file into a new document: only the
// channel with ChNo 1 stays unless allChannels (the initialise-settings
// command); the file's Model becomes the current model and band.
FileStatus DefaultFileLoad(Document& doc, const std::string& path, bool allChannels, const Ui& ui);
// The fallback load: the file goes into the reference image; the working image
// takes only its FM presets, test pairs and settings record.
FileStatus PlainLoad(Document& doc, const std::string& path, const Ui& ui);

// Whether the working document differs from the reference (see DataFile.cpp
// for the fields compared).
bool Changed(const Document& doc);

// The working Model record from the current model name and band text.
void RefreshModelRecord(Document& doc);
// The current model and band from an image's Model record; a band code
// without text keeps the previous band limits.
void TakeModelFromImage(Document& doc, const RadioImage& image);

}  // namespace tq
