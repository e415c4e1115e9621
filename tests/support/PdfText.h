#pragma once
// A PDF file read back with the poppler tools: its page count (pdfinfo), the
// text of a page as laid out (pdftotext -layout), and every word with its box
// (pdftotext -bbox), for tests of the printed report.
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

namespace tq::fakes {

// What a shell command prints on its standard output.
inline std::string CommandOutput(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

inline bool HasPoppler() { return !CommandOutput("command -v pdftotext pdfinfo 2>/dev/null").empty(); }

inline int PdfPages(const std::string& pdf) {
  std::smatch m;
  const std::string info = CommandOutput("pdfinfo '" + pdf + "' 2>/dev/null");
  return std::regex_search(info, m, std::regex("Pages:\\s+(\\d+)")) ? std::stoi(m[1]) : -1;
}

// The text of one page (from 1), or of all pages for 0, as laid out.
inline std::string PdfText(const std::string& pdf, int page = 0) {
  const std::string range = page > 0 ? " -f " + std::to_string(page) + " -l " + std::to_string(page) : "";
  return CommandOutput("pdftotext -layout" + range + " '" + pdf + "' - 2>/dev/null");
}

// One word of a page and its box in points, y growing downwards.
struct PdfWord {
  int page = 0;  // from 1
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  std::string text;
  double Height() const { return yMax - yMin; }
};

inline std::vector<PdfWord> PdfWords(const std::string& pdf) {
  const std::string html = CommandOutput("pdftotext -bbox '" + pdf + "' - 2>/dev/null");
  std::vector<PdfWord> words;
  const std::regex word(
      "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>");
  int page = 0;
  std::size_t at = 0;
  while (at < html.size()) {
    const std::size_t nextPage = html.find("<page ", at);
    const std::size_t nextWord = html.find("<word ", at);
    if (nextWord == std::string::npos) break;
    if (nextPage != std::string::npos && nextPage < nextWord) {
      ++page;
      at = nextPage + 1;
      continue;
    }
    const std::size_t end = html.find("</word>", nextWord);
    if (end == std::string::npos) break;
    std::smatch m;
    const std::string one = html.substr(nextWord, end + 7 - nextWord);
    if (std::regex_match(one, m, word))
      words.push_back(PdfWord{page, std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), m[5]});
    at = end;
  }
  return words;
}

}  // namespace tq::fakes
