#pragma once
// The comparison behind `tq318 verify`: the radio's memory as read against
// the data file as a write would pack it. The two buffers are compared block
// by block; the fields are then compared as the program reads them back (both
// buffers unpacked by the same rule), so bytes that no field uses, or that
// differ only in form (a 0xFF where the packing writes 0x00 after a text, the
// contents of an empty channel slot), do not count as a difference.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "model/ModShowFreFun.h"
#include "model/RadioImage.h"
#include "model/Ui.h"

namespace tq::cli {

// Radio addresses of the 16-byte blocks whose bytes differ.
std::vector<int> DifferingBlocks(std::span<const std::uint8_t> radio, std::span<const std::uint8_t> file);

struct Difference {
  std::string field;  // "CH 5 TxPower", "Settings.Features.SquelchLevel", "CH 9"
  std::string radio;  // the value in the radio, as shown
  std::string file;   // the value in the file, as shown
};

// Every field that differs between the radio's image and the file's, in
// channel order and then in record order. Channels are matched by number; a
// channel in only one of them is one difference. Not compared: FormatTag,
// FM presets (not in radio memory), Reserved (set by packing) and the side
// record's Tag; the side record's Flag is.
std::vector<Difference> CompareImages(const RadioImage& radio, const SideRecord& radioSide, const RadioImage& file,
                                      const SideRecord& fileSide, const TextSource& texts, const FreContext& fre);

// "CH 5 TxPower: radio High, file Low".
std::string FormatDifference(const Difference& d);

}  // namespace tq::cli
