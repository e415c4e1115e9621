#pragma once
// A data file as a write sends it to the radio and as a read would take it
// back, and the comparison of a radio read with it: what `tq318 verify` and
// the read back of `tq318 write --verify` print.
#include <string>
#include <vector>

#include "cli/VerifyCompare.h"
#include "link/ModCommFun.h"
#include "model/Document.h"

namespace tq::cli {

struct WrittenForm {
  MainBuffer main{};  // the radio memory the write sends
  Document view;      // that memory unpacked by the read's rule
};

// Packs the document as a write would. Empty on success; otherwise the line
// that says why the file (named `fileName`) cannot be sent to a radio.
std::string PackAsWritten(const Document& doc, const std::string& fileName, WrittenForm& out);

struct Comparison {
  std::vector<Difference> fields;
  std::vector<int> blocks;  // radio addresses of the blocks whose bytes differ
  bool Same() const { return fields.empty(); }
};

// The radio as read (its document and its memory) against the written form.
Comparison CompareWithWritten(const Document& radio, const MainBuffer& radioMain, const WrittenForm& written,
                              const TextSource& texts);

// The lines `tq318 verify` prints: one per differing field and a count, or
// that the radio holds the file's data (unless quiet).
std::string ComparisonText(const Comparison& c, const std::string& fileName, bool quiet);

}  // namespace tq::cli
