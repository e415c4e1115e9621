/*
 * Maps band codes to their texts through one table, swaps the two family models' codes with their
 * display names, and decides whether a document may be read from or written to a radio. Model
 * names are cleaned before every comparison, so trailing blanks or NUL padding from a fixed-width
 * field do not make equal names differ.
 */
#include "Bands.h"

#include "FixedText.h"

namespace tq {
namespace {

struct Band {
  int code;
  const char* text;
};

// The codes are not contiguous (15 is one gap), so lookups search the table rather than index it.
constexpr Band kBands[] = {
    {0, "400 - 480 MHz"}, {1, "430 - 450 MHz"}, {2, "400 - 440 MHz"}, {3, "440 - 512 MHz"},
    {4, "400 - 450 MHz"}, {5, "450 - 480 MHz"}, {6, "430 - 440 MHz"}, {7, "430 - 480 MHz"},
    {8, "136 - 174 MHz"}, {9, "136 - 150 MHz"}, {10, "150 - 174 MHz"}, {11, "136 - 145 MHz"},
    {12, "145 - 174 MHz"}, {13, "144 - 146 MHz"}, {14, "144 - 148 MHz"}, {16, "350 - 390 MHz"},
    {32, "450 - 520 MHz"}, {40, "66 - 88 MHz"},
};
constexpr int kBandCount = sizeof kBands / sizeof kBands[0];

// Must list every kBands entry in the same order: its size follows kBandCount, so a row added to
// kBands needs a line here too, or the added entries are left null.
const char* const kBandTextList[kBandCount] = {
    kBands[0].text,  kBands[1].text,  kBands[2].text,  kBands[3].text,  kBands[4].text,
    kBands[5].text,  kBands[6].text,  kBands[7].text,  kBands[8].text,  kBands[9].text,
    kBands[10].text, kBands[11].text, kBands[12].text, kBands[13].text, kBands[14].text,
    kBands[15].text, kBands[16].text, kBands[17].text,
};

}  // namespace

std::string BandText(int code) {
  for (const auto& b : kBands)
    if (b.code == code) return b.text;
  return {};
}

int BandCode(const std::string& text) {
  for (const auto& b : kBands)
    if (text == b.text) return b.code;
  // 0 is also the code of "400 - 480 MHz", so the result alone cannot tell an unknown text from
  // that band.
  return 0;
}

const char* const* BandTexts(int& count) {
  count = kBandCount;
  return kBandTextList;
}

std::string CleanModelName(const std::string& name) { return TrimFixed(name); }

std::string DisplayModelName(const std::string& code) {
  const std::string c = CleanModelName(code);
  // The display names are crossed: the code with G shows without it, and the other way round.
  if (c == kModelMV734G) return "TQ-318";
  if (c == kModelMV734) return "TQ-318G";
  return c;
}

std::string ModelCodeOf(const std::string& displayed) {
  if (displayed == "TQ-318") return kModelMV734G;
  if (displayed == "TQ-318G") return kModelMV734;
  return displayed;
}

bool IsFamilyModel(const std::string& code) {
  const std::string c = CleanModelName(code);
  return c == kModelMV734 || c == kModelMV734G;
}

bool ModelCompatible(const std::string& documentModel, const std::string& radioModel,
                     int transferKind, bool testMode) {
  const std::string d = CleanModelName(documentModel);
  const std::string r = CleanModelName(radioModel);
  // Equal models always fit. For a write, only the crossed family pair may differ, and only in
  // test mode; for any other kind, a family radio fits whatever model the document names.
  if (d == r) return true;
  if (transferKind == kTransferWrite) {
    const bool crossPair = (d == kModelMV734G && r == kModelMV734) || (d == kModelMV734 && r == kModelMV734G);
    return crossPair && testMode;
  }
  return r == kModelMV734 || r == kModelMV734G;
}

bool BandCompatible(int documentBand, int radioBand, int transferKind) {
  // Only a write needs equal bands; any other transfer accepts any band.
  return transferKind != kTransferWrite || documentBand == radioBand;
}

bool BandClassEqual(int documentBand, int radioBand) {
  // Classes above 3 (codes 32 and up) never match, not even themselves.
  if (BandClass(documentBand) > 3) return false;
  return BandClass(documentBand) == BandClass(radioBand);
}

}  // namespace tq
