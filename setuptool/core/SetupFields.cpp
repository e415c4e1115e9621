/*
 * Converts between the 512-byte buffer and the window's values, and makes the start-up defaults
 * and the next serial number. StoreReply fills the buffer from read replies. UnpackValues reads
 * each text field through Text and then CleanText, while PackWriteFields and PackProtection write
 * fields back through PutText, whose 0x00 padding lets Text read them back. AdvanceSerialNumber
 * counts a digit tail up with PlusOne.
 */
#include "setuptool/core/SetupFields.h"

#include <algorithm>
#include <cstdio>

#include "link/MemoryMap.h"

namespace tq::setup {

namespace mem = tq::mem;

bool SetupBuffer::StoreReply(int address, std::span<const std::uint8_t> data) {
  if (address < kFirstBlock || address > kLastBlock) return false;
  // Bytes left up to 0x0CFF: at 0x0CF0 this is 16, so a 16-byte reply just fits, and anything
  // longer is cut.
  const int room = kBufferEnd - address + 1;
  const int n = std::min(room, static_cast<int>(data.size()));
  std::copy_n(data.begin(), n, bytes_.begin() + (address - kBufferBase));
  return true;
}

std::string SetupBuffer::Text(int address, int length) const {
  std::string text;
  // The end check keeps a length that runs past 0x0CFF inside the array.
  for (int i = 0; i < length && address + i <= kBufferEnd; ++i) {
    const std::uint8_t b = At(address + i);
    if (b == 0x00 || b == 0xFF) break;
    text.push_back(static_cast<char>(b));
  }
  return text;
}

void SetupBuffer::PutText(int address, int length, const std::string& text) {
  // Positions past the text get 0x00, so a shorter text also clears what was there before.
  for (int i = 0; i < length; ++i)
    At(address + i) = i < static_cast<int>(text.size()) ? static_cast<std::uint8_t>(text[static_cast<std::size_t>(i)]) : 0x00;
}

std::string CleanText(const std::string& text) {
  // With no NUL, find gives npos and the whole text is kept; only spaces are trimmed, not other
  // blanks.
  std::string t = text.substr(0, text.find('\0'));
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

std::string ShortDate(const CalendarDate& d) {
  char text[16];
  // The modulos hold each number to its width, so the result fits: 2024, 3, 7 gives "2024-03-07".
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year % 10000, d.month % 100, d.day % 100);
  return text;
}

SetupValues DefaultValues(const CalendarDate& today) {
  SetupValues v;
  char serial[24];
  // 7 March 2024 gives "2024030700000001", 16 characters plus the NUL within 24.
  std::snprintf(serial, sizeof serial, "%04d%02d%02d00000001", today.year % 10000, today.month % 100,
                today.day % 100);
  v.SerialNumber = serial;
  v.ProducedDate = ShortDate(today);
  char code[16];
  // March gives "03-1-E-1".
  std::snprintf(code, sizeof code, "%02d-1-E-1", today.month % 100);
  v.ManufactureCode = code;
  return v;
}

namespace {

std::string Field(const SetupBuffer& b, int address, int length) { return CleanText(b.Text(address, length)); }

bool AllDigits(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Decimal digits + 1, then at least 8 digits (leading zeros beyond that dropped).
std::string PlusOne(const std::string& digits) {
  std::string s = digits;
  int i = static_cast<int>(s.size()) - 1;
  // The carry runs from the right: each '9' becomes '0' until a digit below 9 is raised.
  for (; i >= 0; --i) {
    if (s[static_cast<std::size_t>(i)] == '9') {
      s[static_cast<std::size_t>(i)] = '0';
    } else {
      ++s[static_cast<std::size_t>(i)];
      break;
    }
  }
  // Only all nines get here: "999" becomes "1000".
  if (i < 0) s.insert(s.begin(), '1');
  const auto first = s.find_first_not_of('0');
  s = first == std::string::npos ? "0" : s.substr(first);
  // After leading zeros are dropped the result is padded back to 8 digits: "00000009" becomes
  // "00000010", while a longer count such as "123456789" keeps its 9 digits.
  if (s.size() < 8) s.insert(0, 8 - s.size(), '0');
  return s;
}

}  // namespace

void UnpackValues(const SetupBuffer& b, SetupValues& v) {
  v.modelCode = Field(b, mem::kModelCode, mem::kModelCodeSize);
  v.bandCode = b.At(mem::kBandCode);
  const std::uint8_t bits = b.At(mem::kOptionBits);
  v.dtmf = mem::kOptionDtmf.Get(bits) != 0;
  v.scrambler = mem::kOptionScrambler.Get(bits) != 0;
  v.stun = mem::kOptionStun.Get(bits) != 0;
  v.kill = mem::kOptionKill.Get(bits) != 0;
  v.factory = mem::kOptionFactory.Get(bits) != 0;
  v.AreaCode = Field(b, mem::kAreaCode, mem::kAreaCodeSize);
  v.SerialNumber = Field(b, mem::kSerialNumber, mem::kSerialNumberSize);
  v.ProducedDate = Field(b, mem::kProducedDate, mem::kProducedDateSize);
  v.MaintainedDate = Field(b, mem::kMaintainedDate, mem::kMaintainedDateSize);
  v.MaintainedDescription = Field(b, mem::kMaintainedDescription, mem::kMaintainedDescriptionSize);
  v.ManufactureCode = Field(b, mem::kManufactureCode, mem::kManufactureCodeSize);
  v.UserCode = Field(b, mem::kUserCode, mem::kUserCodeSize);
  v.DealerCode = Field(b, mem::kDealerCode, mem::kDealerCodeSize);
  v.StockDate = Field(b, mem::kStockDate, mem::kStockDateSize);
  v.SellDate = Field(b, mem::kSellDate, mem::kSellDateSize);
  v.Seller = Field(b, mem::kSeller, mem::kSellerSize);
  v.programPassword = Field(b, mem::kProgramPassword, mem::kProgramPasswordSize);
}

void PackWriteFields(const SetupValues& v, SetupBuffer& b) {
  b.PutText(mem::kProgramPassword, mem::kProgramPasswordSize, v.programPassword);
  b.PutText(mem::kDealerCode, mem::kDealerCodeSize, v.DealerCode);
  b.PutText(mem::kStockDate, mem::kStockDateSize, v.StockDate);
  b.PutText(mem::kSellDate, mem::kSellDateSize, v.SellDate);
  b.PutText(mem::kSeller, mem::kSellerSize, v.Seller);
  // The option byte is read first, so that every bit other than stun and kill keeps the value the
  // radio sent.
  std::uint8_t bits = b.At(mem::kOptionBits);
  bits = mem::kOptionStun.Put(bits, v.stun ? 1 : 0);
  bits = mem::kOptionKill.Put(bits, v.kill ? 1 : 0);
  b.At(mem::kOptionBits) = bits;
}

void PackProtection(const std::string& password, const std::string& question, const std::string& answer,
                    SetupBuffer& b) {
  b.PutText(mem::kProgramPassword, mem::kProgramPasswordSize, password);
  b.PutText(mem::kProtectQuestion, mem::kProtectQuestionSize, question);
  b.PutText(mem::kProtectAnswer, mem::kProtectAnswerSize, answer);
}

std::string AdvanceSerialNumber(const std::string& serial) {
  // The first 8 characters are kept as they are and only the tail is counted: "2024030700000001"
  // becomes "2024030700000002", and a tail holding any non-digit leaves the serial unchanged.
  if (serial.size() >= 9) {
    const std::string tail = serial.substr(8);
    return AllDigits(tail) ? serial.substr(0, 8) + PlusOne(tail) : serial;
  }
  // A short all-digit serial is padded: "123" becomes "00000124". An empty serial is not all
  // digits, so it comes back empty.
  return AllDigits(serial) ? PlusOne(serial) : serial;
}

}  // namespace tq::setup
