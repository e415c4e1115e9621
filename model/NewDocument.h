#pragma once
// A new document: the cleared image for the current model and band, the
// values kept beside it (extra test pairs, radio information), then the
// model's default data file from "<program folder>/Init/".
#include <functional>
#include <string>
#include <string_view>

#include "Document.h"
#include "RadioImage.h"
#include "RadioInfo.h"
#include "Ui.h"

namespace tq {

struct CalendarDate {
  int year = 2000;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
};
// Where "today" comes from; tests give a fixed date.
using DateSource = std::function<CalendarDate()>;
// Today by the system clock, in local time.
CalendarDate SystemToday();
// The short date form of the dates of a new document: "yyyy-MM-dd".
std::string ShortDateText(const CalendarDate& date);

// The model files of the shipped default data.
inline constexpr const char* kInitFolder = "Init";
inline constexpr const char* kFallbackFileMV734 = "MV734_0.dat";
inline constexpr const char* kFallbackFileMV734G = "MV734G_0.dat";

// Settings record and ResetInhibit to their cleared values.
void ClearSettings(RadioImage& image);
// A channel with the new-channel defaults: ChNo, RxFre as given (already in
// stored form), OffSet seven NULs, OffSetDir 0, TxPower 2, everything else 0.
ChannelRecord NewChannelRecord(int chNo, std::string_view storedRx);
// The five extra test pairs of a new document.
std::array<TestFrequencyPair, kExtraTestPairCount> DefaultExtraPairs();
// The radio information of a new document.
RadioInfoRecord DefaultRadioInfo(int bandCode, const FixedText<7>& modelName, const CalendarDate& today);

// Whether a model name may become part of a file name: letters, digits and
// "-" only, not empty. The name can come from a radio or a file.
bool IsSafeModelName(const std::string& model);
// "<program folder>/Init/<model>_<band code>.dat"; empty for a model name
// that may not become part of a path.
std::string DefaultDataFile(const std::string& programFolder, const std::string& model, int bandCode);

// Steps 1 to 9 of a new document: the untitled "new.dat", cleared settings,
// channel 1 in the middle of the band, cleared FM presets, the test pairs and
// extra pairs, the Model, the radio information, side record V200/1, and the
// reference as a copy of the working document.
void ClearDocument(Document& doc, const CalendarDate& today);

// Step 10: the model's default data file (all its channels when initialising,
// else channel 1 only), or the model's own band-0 file through the plain load,
// or nothing (no message).
void LoadDefaultData(Document& doc, const std::string& programFolder, bool initialise, const Ui& ui);

// The whole new document.
void NewDocument(Document& doc, const std::string& programFolder, bool initialise,
                 const CalendarDate& today, const Ui& ui);

}  // namespace tq
