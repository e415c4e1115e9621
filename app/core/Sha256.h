#pragma once
// SHA-256 (FIPS 180-4) over bytes, for the access code check: the code is
// never kept in clear, only its salted digest.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tq {

using Sha256Digest = std::array<std::uint8_t, 32>;

class Sha256 {
 public:
  Sha256();
  void Update(const void* data, std::size_t length);
  void Update(std::string_view text) { Update(text.data(), text.size()); }
  Sha256Digest Final();

 private:
  void Block(const std::uint8_t* p);

  std::array<std::uint32_t, 8> h_;
  std::array<std::uint8_t, 64> buffer_{};
  std::size_t buffered_ = 0;
  std::uint64_t totalBytes_ = 0;
};

Sha256Digest Sha256Of(std::string_view text);
// Lower-case hexadecimal, two digits per byte.
std::string ToHex(const std::uint8_t* bytes, std::size_t length);
inline std::string ToHex(const Sha256Digest& d) { return ToHex(d.data(), d.size()); }

}  // namespace tq
