#pragma once
// The one open document: the working image that every page edits, the
// reference image it is compared with, their side records, the current model
// and band, and the radio data that travels with transfers but is not saved
// in the data file. Pages, transfers, file commands and the command-line tool
// all work on one instance; nobody keeps a private copy of the image.
#include <array>
#include <string>

#include "ModShowFreFun.h"
#include "RadioImage.h"
#include "RadioInfo.h"

namespace tq {

inline constexpr const char* kUntitledName = "new.dat";
inline constexpr const char* kInitialModel = "MV734G";
inline constexpr const char* kInitialBand = "400 - 480 MHz";

struct Document {
  RadioImage working;
  RadioImage reference;
  SideRecord workingSide;
  SideRecord referenceSide;

  // Factory test mode and its 16-byte record (working and reference).
  bool testMode = false;
  TestDataRecord workingTest{};
  TestDataRecord referenceTest{};
  // The ".ted" file last read or written in factory test mode.
  std::string testDataFile;

  std::string fileName = kUntitledName;
  bool untitled = true;

  // Current model and band; the band limits follow the band text.
  std::string modelName = kInitialModel;
  std::string bandText = kInitialBand;
  BandLimits band{400, 480};

  // Test pairs 12..16, kept beside the image.
  std::array<TestFrequencyPair, kExtraTestPairCount> extraPairs{};

  RadioInfoRecord info;

  // A band code that has no band text (from a radio or a file), kept so that
  // a save or a write gives it back unchanged; -1 when the band text names
  // the band. SetBandText clears it.
  int unlistedBandCode = -1;

  // Takes a new band text and parses its limits ("400 - 480 MHz" gives 400
  // and 480). A text that cannot be parsed keeps the previous limits.
  void SetBandText(const std::string& text);
  // Takes the band of a code: its text, or for a code without one the code
  // itself (the limits stay as they were). False for a code without text.
  bool SetBandCode(int code);
  // The code the document's band is stored under.
  int BandCodeValue() const;

  FreContext Fre(const Ui* ui = nullptr) const { return FreContext{band, ui}; }
};

// Parses "L - U MHz"; false when the text has no such form.
bool ParseBandLimits(const std::string& text, BandLimits& limits);

}  // namespace tq
