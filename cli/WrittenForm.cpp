/*
 * PackAsWritten packs a copy of a document with ModCommFun as a write would, then unpacks that
 * buffer into a second copy of the document. CompareWithWritten sets a radio read against that
 * form, and ComparisonText words the result. The written form must come from a successful
 * PackAsWritten before it is compared.
 */
#include "cli/WrittenForm.h"

#include <cstdio>

#include "cli/Console.h"

namespace tq::cli {

std::string PackAsWritten(const Document& doc, const std::string& fileName, WrittenForm& out) {
  // Packing works on a copy, so doc is untouched whether packing succeeds or fails; the option
  // bits go to a throwaway value.
  Document source = doc;
  RememberedOptionBits unused{};
  ModCommFun packer(source, unused);
  packer.ClearMain();
  // A result of 0 means every channel's receive frequency is a number.
  if (const int bad = packer.FirstUnpackableChannel(); bad != 0)
    return fileName + ": channel " + std::to_string(bad) +
           " has a receive frequency that is not a number; it cannot be sent to a radio";
  if (const auto problem = packer.FirstRangeProblem())
    return fileName + ": " + PrintableText(problem->Describe()) +
           " is outside what the program offers; it cannot be sent to a radio";
  packer.PackImage();
  out.main = packer.Main();
  // view starts as doc, and unpacking overwrites what the buffer holds, so fields the buffer does
  // not carry keep doc's values.
  out.view = doc;
  ModCommFun unpacker(out.view, unused);
  unpacker.Main() = out.main;
  unpacker.UnpackImage();
  return {};
}

Comparison CompareWithWritten(const Document& radio, const MainBuffer& radioMain, const WrittenForm& written,
                              const TextSource& texts) {
  Comparison c;
  // Blocks are compared as raw bytes and fields as unpacked images, using the radio document's
  // frequency context.
  c.blocks = DifferingBlocks(radioMain, written.main);
  c.fields = CompareImages(radio.working, radio.workingSide, written.view.working, written.view.workingSide, texts,
                           radio.Fre(nullptr));
  return c;
}

std::string ComparisonText(const Comparison& c, const std::string& fileName, bool quiet) {
  std::string out;
  for (const Difference& d : c.fields) out += PrintableText(FormatDifference(d)) + "\n";
  // Same looks only at fields, so differing blocks alone still count as the radio holding the
  // file's data.
  if (c.Same()) {
    if (!quiet) {
      out += "The radio holds the data of " + fileName + ".\n";
      if (!c.blocks.empty())
        out += "(" + std::to_string(c.blocks.size()) + " of " + std::to_string(mem::kMainSize / mem::kBlockLength) +
               " blocks differ only in bytes the file does not hold: firmware version,\n"
               " option bits, unused bytes.)\n";
    }
    return out;
  }
  std::string list;
  for (std::size_t i = 0; i < c.blocks.size(); ++i) {
    char buf[8];
    // For example, block 16 prints as 0x0010.
    std::snprintf(buf, sizeof buf, "0x%04X", c.blocks[i]);
    list += (i ? ", " : "") + std::string(buf);
  }
  const std::size_t n = c.fields.size();
  // One field gives "1 field differs"; three give "3 fields differ".
  out += std::to_string(n) + " field" + (n == 1 ? "" : "s") + " differ" + (n == 1 ? "s" : "") +
         " between the radio and " + fileName + " (blocks " + list + ").\n";
  return out;
}

}  // namespace tq::cli
