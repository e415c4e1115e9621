#pragma once
// A radio's memory as radiosim dumps it (--dump-on-exit), and that memory
// taken into a document as a read takes it, for tests that compare what a
// radio held with a file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "link/ModCommFun.h"
#include "model/Document.h"
#include "support/TempDir.h"

namespace tq::fakes {

inline std::vector<std::uint8_t> FileBytes(const std::string& path) {
  const std::string s = ReadAll(path);
  return std::vector<std::uint8_t>(s.begin(), s.end());
}

// The programming part of a memory dump (or any memory from address 0),
// unpacked as a read takes it.
inline Document UnpackedMemory(const std::vector<std::uint8_t>& memory) {
  Document doc;
  RememberedOptionBits bits{};
  ModCommFun fun(doc, bits);
  EXPECT_GE(memory.size(), fun.Main().size());
  std::copy_n(memory.begin(), std::min(memory.size(), fun.Main().size()), fun.Main().begin());
  fun.UnpackImage();
  return doc;
}

}  // namespace tq::fakes
