#pragma once
// What the setup tool holds: the 512-byte mirror of radio addresses
// 0x0B00..0x0CFF, the values its window shows, and the conversions between
// the two. Texts are byte strings in the system's code page; the window
// converts them for display.
#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace tq::setup {

inline constexpr int kBufferBase = 0x0B00;
inline constexpr int kBufferEnd = 0x0CFF;
inline constexpr int kBufferSize = 512;
inline constexpr int kFirstBlock = 0x0B00;
inline constexpr int kLastBlock = 0x0CF0;  // read replies are stored only for 0x0B00..0x0CF0

// The buffer; index = radio address - 0x0B00. It starts out all 0x00.
class SetupBuffer {
 public:
  SetupBuffer() { bytes_.fill(0x00); }
  std::uint8_t& At(int address) { return bytes_[static_cast<std::size_t>(address - kBufferBase)]; }
  std::uint8_t At(int address) const { return bytes_[static_cast<std::size_t>(address - kBufferBase)]; }
  // The 16 bytes of the block at address.
  std::span<const std::uint8_t, 16> Block(int address) const {
    return std::span<const std::uint8_t, 16>(bytes_.data() + (address - kBufferBase), 16);
  }
  // Stores data at the address a read reply names; false (nothing stored)
  // when the address lies outside 0x0B00..0x0CF0. Bytes past 0x0CFF are dropped.
  bool StoreReply(int address, std::span<const std::uint8_t> data);
  // A radio text: the bytes up to the first 0x00 or 0xFF, at most length.
  std::string Text(int address, int length) const;
  // Characters then 0x00 up to length; a longer text is cut.
  void PutText(int address, int length, const std::string& text);
  std::span<const std::uint8_t> Bytes() const { return bytes_; }

 private:
  std::array<std::uint8_t, kBufferSize> bytes_{};
};

// A text as compared and shown: cut at the first NUL, trailing blanks removed.
std::string CleanText(const std::string& text);

// The values of the window (names as the radio fields).
struct SetupValues {
  std::string modelCode = "MV734G";
  int bandCode = 0;
  bool dtmf = true;
  bool scrambler = true;
  bool stun = false;
  bool kill = false;
  bool factory = true;
  std::string AreaCode;
  std::string SerialNumber;
  std::string ProducedDate;
  std::string MaintainedDate;
  std::string MaintainedDescription;
  std::string version = "V2.00";
  std::string ManufactureCode;
  std::string UserCode = "001A";
  std::string DealerCode;
  std::string StockDate;
  std::string SellDate;
  std::string Seller;
  std::string programPassword;
  bool operator==(const SetupValues&) const = default;
};

struct CalendarDate {
  int year = 2000;
  int month = 1;
  int day = 1;
};

// Start-up defaults for today: the serial number is the date as yyyymmdd and
// "00000001", the produced date the short date (yyyy-MM-dd), the manufacture
// code the month as two digits and "-1-E-1".
SetupValues DefaultValues(const CalendarDate& today);
std::string ShortDate(const CalendarDate& date);

// Fills the values from a buffer that a read brought in: model, band, the
// five option bits, every text field, the programming password. The version
// is not on the radio and keeps its value.
void UnpackValues(const SetupBuffer& buffer, SetupValues& values);

// Write step 2: the programming password, the four dealer fields, and of
// the option byte only the remote stun and remote kill bits.
void PackWriteFields(const SetupValues& values, SetupBuffer& buffer);
// The protection step's fields: password (4 bytes), question (16), answer (8).
void PackProtection(const std::string& password, const std::string& question, const std::string& answer,
                    SetupBuffer& buffer);

// The serial number after a written radio: with 9 or more characters and
// digits after the first 8, those digits + 1 with at least 8 digits; a
// shorter serial of digits only + 1 with at least 8 digits; otherwise as it is.
std::string AdvanceSerialNumber(const std::string& serial);

}  // namespace tq::setup
