#pragma once
// The band table of the radio family, the display names of its two models,
// and the rules by which a radio and a document are judged compatible.
#include <string>

namespace tq {

inline constexpr const char* kModelMV734 = "MV734";
inline constexpr const char* kModelMV734G = "MV734G";

// Band text of a code; the empty text for a code without one.
std::string BandText(int code);
// Code of a band text by exact comparison; 0 for any other text.
int BandCode(const std::string& text);
// Band class (group): code div 8.
inline int BandClass(int code) { return code / 8; }
// The eighteen band texts in table order ("400 - 480 MHz" first, "66 - 88 MHz" last).
const char* const* BandTexts(int& count);

// Model names as compared: trailing blanks removed and cut at the first NUL.
std::string CleanModelName(const std::string& name);
// "MV734G" is shown as "TQ-318", "MV734" as "TQ-318G"; any other name as itself.
std::string DisplayModelName(const std::string& code);
// The reverse: "TQ-318" gives "MV734G", "TQ-318G" gives "MV734".
std::string ModelCodeOf(const std::string& displayed);
bool IsFamilyModel(const std::string& code);

// Transfer kinds as the compatibility rules name them.
inline constexpr int kTransferRead = 1;
inline constexpr int kTransferWrite = 2;

bool ModelCompatible(const std::string& documentModel, const std::string& radioModel,
                     int transferKind, bool testMode);
bool BandCompatible(int documentBand, int radioBand, int transferKind);
// Used when a write meets a different band: false when the document's class is
// above 3, else whether the two classes are equal.
bool BandClassEqual(int documentBand, int radioBand);

}  // namespace tq
