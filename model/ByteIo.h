#pragma once
// Field-by-field byte access at explicit offsets. Files are little-endian;
// the wire and radio memory are big-endian (see link/).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "FixedText.h"

namespace tq {

inline void PutLe16(std::span<std::uint8_t> out, std::size_t at, std::int16_t v) {
  const auto u = static_cast<std::uint16_t>(v);
  out[at] = static_cast<std::uint8_t>(u & 0xFF);
  out[at + 1] = static_cast<std::uint8_t>(u >> 8);
}

inline std::int16_t GetLe16(std::span<const std::uint8_t> in, std::size_t at) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(in[at] | (in[at + 1] << 8)));
}

template <std::size_t N>
void PutText(std::span<std::uint8_t> out, std::size_t at, const FixedText<N>& t) {
  for (std::size_t i = 0; i < N; ++i) out[at + i] = static_cast<std::uint8_t>(t[i]);
}

template <std::size_t N>
void GetText(std::span<const std::uint8_t> in, std::size_t at, FixedText<N>& t) {
  for (std::size_t i = 0; i < N; ++i) t[i] = static_cast<char>(in[at + i]);
}

}  // namespace tq
