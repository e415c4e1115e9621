#pragma once
// Factory test-data records for tests: easy to tell apart, and as file bytes.
#include <cstddef>
#include <string>

#include "model/RadioImage.h"

namespace tq::fakes {

// first, first + 1, ..., first + 15.
inline TestDataRecord Counting(int first) {
  TestDataRecord r{};
  for (int i = 0; i < 16; ++i) r[static_cast<std::size_t>(i)] = static_cast<Byte>(first + i);
  return r;
}

// The sixteen bytes as a ".ted" file holds them.
inline std::string Bytes(const TestDataRecord& r) { return std::string(r.begin(), r.end()); }

}  // namespace tq::fakes
