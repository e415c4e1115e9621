#pragma once
// Frequency and tone codecs: every conversion between the stored 8-digit
// frequency and 7-digit offset texts, what the user sees and types, and the
// bytes the radio holds; the band test; channel step classification and
// snapping; the tone list and its radio form.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "ChannelAddress.h"
#include "NumberText.h"
#include "RadioImage.h"
#include "Ui.h"

namespace tq {

// Band limits of the open document, in MHz.
struct BandLimits {
  double lower = 400;
  double upper = 480;
};

// Language key of the out-of-band warning (exclamation icon, OK button).
inline constexpr int kKeyFreOutOfBand = 9021;
// Fixed text of the box shown when a stored frequency is not a number.
inline constexpr const char* kNotNumericText = "Not IsNumeric";

// What the frequency rules read from outside: the band limits, and where
// their warnings go (key 9021, "Not IsNumeric"). A null ui shows nothing.
struct FreContext {
  BandLimits band;
  const Ui* ui = nullptr;
};

// --- Stored, displayed and typed frequencies ---
std::string GetShowFre(std::string_view rx, const FreContext& ctx);
std::string GetSaveFre(std::string_view text, const FreContext& ctx);
std::string GetShowOffSet(std::string_view offset, int direction);
// Transmit column as the editor, the packer and the store compare it.
std::string GetShowTxFre(std::string_view rx, std::string_view offset, int direction,
                         bool offsetDisplay, const FreContext& ctx);
// Transmit column as the channel table's cells show it (absolute value of the sum).
std::string GetShowTxFreTable(std::string_view rx, std::string_view offset, int direction,
                              bool offsetDisplay, const FreContext& ctx);
// New 7-digit offset from a typed transmit-column text; sets direction.
std::string GetSaveOffSet(std::string_view rx, std::string_view typed, bool offsetDisplay,
                          std::string_view oldOffset, Byte& direction, const FreContext& ctx);
double CheckFreRange(double mhz, bool warn, const FreContext& ctx);
std::string GetCheckedFre(std::string_view text, bool warn, const FreContext& ctx);
void StepChannelFre(ChannelRecord& channel, const FreContext& ctx);
// The step kinds StepChannelFre gives a channel (receive, transmit), its
// frequency and offset left as they stand: what the pages derive when a
// value is taken as given.
struct StepKinds {
  Integer rx = 0;
  Integer tx = 0;
};
StepKinds StepKindsOf(const ChannelRecord& channel, const FreContext& ctx);

// --- Radio bytes ---
// The stored digits as a big-endian 32-bit count of 10 Hz units. A text that
// is not a plain run of decimal digits (after the fixed-text trim) or does not
// fit in 32 bits gives FF FF FF FF; callers check the frequency first.
std::array<std::uint8_t, 4> FreToRadio(std::string_view stored);
// "00000000" form of the count (more digits when the count exceeds 99999999).
std::string FreFromRadio(std::span<const std::uint8_t, 4> bytes);
// Packed BCD, two characters per byte in text order; empty gives FF FF FF FF,
// a shorter text is padded with "0" on the right, a longer one cut to eight.
// Each character is read as a hexadecimal digit ("FFFFFFFF" round-trips); a
// pair is read up to its first character that is not one (none: 0).
std::array<std::uint8_t, 4> FreToBcd(std::string_view stored);
// The hexadecimal digits of the bytes; "00000000" becomes "FFFFFFFF".
std::string FreFromBcd(std::span<const std::uint8_t, 4> bytes);

struct RadioTone {
  std::uint8_t byte = 0;
  bool flag = false;  // DCS inverted polarity
};
// Index <= 166: byte = index, flag clear; else byte = index - 116 (low 8 bits), flag set.
RadioTone ToneToRadio(int index);
int ToneFromRadio(std::uint8_t byte, bool flag);

// --- Tone list ---
constexpr int kToneCount = 283;
// Item text of a tone index; index 0 (off) is the empty text, which the pages
// replace by their language text; an index outside 0..282 gives item 0.
std::string ToneText(int index);
const std::array<std::string, kToneCount>& ToneList();


// The per-item field rule for one existing channel: the value is text for
// items 1, 2, 3 and 20 and the decimal text of a list position or check value
// for the others (a text that is not a whole number in the Integer range
// changes nothing). Items 1 and 2 re-derive offset and direction and end with
// StepChannelFre; an empty value for item 1 changes nothing (the store removes
// the channel instead). Items 3, 20 and unknown numbers change nothing.
void ApplyChannelItem(ChannelRecord& channel, int item, std::string_view value,
                      bool offsetDisplay, const FreContext& ctx);

}  // namespace tq
