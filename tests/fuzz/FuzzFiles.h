#pragma once
// The fuzz input as a file: written into a private temporary folder that
// lives for the run, under the name given. Returns the file's path.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

namespace tq::fuzz {

inline const std::string& Folder() {
  static const std::string folder = [] {
    char name[] = "/tmp/tq_fuzzXXXXXX";
    const char* made = ::mkdtemp(name);
    return std::string(made ? made : "/tmp");
  }();
  return folder;
}

inline std::string WriteInput(const std::string& name, const std::uint8_t* data, std::size_t size) {
  const std::string path = Folder() + "/" + name;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return path;
}

}  // namespace tq::fuzz
