#pragma once
// A language text with the values it names put in: "%1", "%2", ... stand for
// the first, second, ... value ("channel %1 is given twice").
#include <string>
#include <vector>

namespace tq {

inline std::string FillIn(std::string text, const std::vector<std::string>& values) {
  // From the last, so that "%1" does not take the front of "%10".
  for (std::size_t i = values.size(); i-- > 0;) {
    const std::string mark = "%" + std::to_string(i + 1);
    for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark, at + values[i].size()))
      text.replace(at, mark.size(), values[i]);
  }
  return text;
}

}  // namespace tq
