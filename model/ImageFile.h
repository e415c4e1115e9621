#pragma once
// The byte form of the radio data image in a data file (".dat"), of its side
// record (".NVD") and of a factory test-data record (".ted"): every field at
// its own offset, integers 16-bit little-endian, texts one byte per character.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "RadioImage.h"

namespace tq::file {

// Whole-image offsets.
constexpr std::size_t kFormatTag = 0;
constexpr std::size_t kChannelCount = 4;
constexpr std::size_t kChannels = 6;
constexpr std::size_t kChannelSize = 60;
constexpr std::size_t kFmPresets = 7686;
constexpr std::size_t kFmPresetSize = 10;
constexpr std::size_t kTestPairs = 7886;
constexpr std::size_t kTestPairSize = 16;
constexpr std::size_t kModel = 8062;
constexpr std::size_t kSettings = 8071;
constexpr std::size_t kResetInhibit = 8595;
constexpr std::size_t kImageSize = 8597;
constexpr std::size_t kOlderImageSize = 8595;  // written before ResetInhibit existed

// Channel record offsets.
namespace ch {
constexpr std::size_t ChNo = 0, Reserved = 2, RxFre = 4, OffSetDir = 12, OffSet = 13, RxTone = 20,
                      TxTone = 22, RxStep = 24, TxStep = 26, TxInhibit = 28, RevTalkSel = 30,
                      Scramble = 32, BusyLock = 34, TalkAround = 36, SignalRelation = 38,
                      Whisper = 40, PttId = 42, ChSpace = 44, OptSignal = 46, Compander = 48,
                      Reverse = 50, TxPower = 52, AutoDial1 = 54, AutoDial2 = 56, ScanSkip = 58;
}
// FM preset, test pair and model record offsets.
namespace fm { constexpr std::size_t Blank = 0, Frequency = 2; }
namespace tp { constexpr std::size_t RxFre = 0, TxFre = 8; }
namespace model { constexpr std::size_t ModelName = 0, BandCode = 7; }
// Settings record offsets, relative to its start.
namespace set {
constexpr std::size_t Features = 0;         // 18 Integers
constexpr std::size_t Dtmf = 36;            // 9 Integers at 36..53
constexpr std::size_t OwnId = 54;           // 10 bytes
constexpr std::size_t OwnIdLength = 64;
constexpr std::size_t Bot = 66;
constexpr std::size_t Eot = 84;
constexpr std::size_t Stun = 102;
constexpr std::size_t CodeTable = 120;      // 17 entries of 18 bytes
constexpr std::size_t DtmfCodeSize = 18;    // length Integer, then 16 code bytes
constexpr std::size_t MessageLines = 426;   // 4 x 16
constexpr std::size_t Keys = 490;           // 6 Integers
constexpr std::size_t Alert = 502;          // 10 Bytes
constexpr std::size_t Scan = 512;           // 12 Bytes
constexpr std::size_t Size = 524;
}  // namespace set

constexpr std::size_t kSideSize = 5;       // Tag (4) then Flag (1)
constexpr std::size_t kTestDataSize = 16;

using ImageBytes = std::array<std::uint8_t, kImageSize>;

// The 8597-byte form of an image.
ImageBytes EncodeImage(const RadioImage& image);
// Reads an image from 8597 or 8595 bytes (the older form reads ResetInhibit as 0).
// Other lengths are the caller's business; the bytes are taken as they stand.
RadioImage DecodeImage(std::span<const std::uint8_t> bytes);

std::array<std::uint8_t, kSideSize> EncodeSide(const SideRecord& side);
SideRecord DecodeSide(std::span<const std::uint8_t> bytes);  // exactly 5 bytes

}  // namespace tq::file
