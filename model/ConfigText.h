#pragma once
// The whole document as readable text (YAML) and back, driven by the field
// catalogue: the model and band, every live channel in the document's order
// with its number and every channel field under its catalogue key, then every
// radio-wide setting, FM preset and test pair under its catalogue name, a
// comment line per page. Values are written in the forms the pages and
// `tq318 show` use, always in English (the file is an interchange format):
// `rx: 446.00625`, `decode: 97.4`, `power: High`, `scan-skip: false`.
//
// A value whose shown form would not read back to the very same bytes (a
// frequency that is not a number, an offset of blanks, characters after a
// code's length) is written with the tag `!stored` and every stored
// character, so export then import gives back the data file byte for byte.
//
// Reading a text takes every field given as it stands, checked against the
// values its catalogue entry accepts; a field left out is derived as the
// pages derive it (the step kinds from the frequency, the busy lock from the
// tones, a new channel's defaults) or taken from a base document: the default
// data of the model and band for a new file, the file itself for an import
// into it. Any problem refuses the whole text.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "model/FieldCatalogue.h"
#include "model/ModShowFreFun.h"
#include "model/RadioImage.h"
#include "model/Ui.h"

namespace tq::config {

// One value in its text form.
struct TextValue {
  enum class Kind {
    Plain,          // a number or a list item as it stands: 446.00625, High
    Quoted,         // a text in double quotes
    Bool,           // true or false
    Stored,         // !stored and the stored value: every character, or the number
    StoredCounted,  // !stored {length: n, text: "..."}: a DTMF code or the own ID
  };
  Kind kind = Kind::Plain;
  std::string text;
  int length = 0;       // StoredCounted: the count
  bool number = false;  // Stored: a number field's value

  // As the text file holds it.
  std::string Yaml() const;
  bool operator==(const TextValue&) const = default;
};

// The document a text is written from or read into.
struct Config {
  RadioImage image;
  SideRecord side;
};

// The fields of the document the text holds besides the channels (the
// settings, FM presets and test pairs), in the data file's order.
std::vector<const fields::Field*> DocumentTextFields();
// The channel fields the text holds (every one with a key but the number).
std::vector<const fields::Field*> ChannelTextFields();
// The key of a field in the text: a channel field's key, else its name.
std::string TextKey(const fields::Field& f);

// The band limits of a band code (the lower and upper frequency of its text;
// 400 - 480 MHz for a code without one).
BandLimits LimitsOfBand(int bandCode);

// A field's value in its text form; `h` holds the channel for a channel field,
// the image and side record otherwise.
TextValue ValueOf(const fields::Field& f, const fields::Holder& h, const BandLimits& band, const TextSource& english);
// The same in the form the pages show it, whether or not it reads back to the
// same bytes (a code up to its length, a frequency "" for none).
TextValue ShownValueOf(const fields::Field& f, const fields::Holder& h, const BandLimits& band,
                       const TextSource& english);
// What a field accepts, for a message: "Low, Middle, High", "true or false",
// "a frequency from 400.00000 to 480.00000 MHz".
std::string AcceptedValues(const fields::Field& f, const BandLimits& band, const TextSource& english);

// The same in English and by its language key with the values it names
// ("%1" ...), for a window that says it in its own language; key 0 where the
// text is a list of values, which stay as the text form writes them.
struct Accepted {
  Accepted(std::string english = {}, int languageKey = 0, std::vector<std::string> values = {})
      : text(std::move(english)), key(languageKey), args(std::move(values)) {}
  std::string text;
  int key = 0;
  std::vector<std::string> args;
};
Accepted AcceptedOf(const fields::Field& f, const BandLimits& band, const TextSource& english);

// Reads one value written as the text form writes it ("97.4", "High",
// "true", "D023N") into the field held by `h`, checked as an import checks
// it. False, with what is wrong, when the field does not take it
// (AcceptedValues says what it takes); the holder is unchanged then.
bool ReadValue(const fields::Field& f, const fields::Holder& h, const std::string& text, const BandLimits& band,
               const TextSource& english, std::string& error);

// The model and band as the text names them: the model code and the band text
// (the code when the band has no text).
std::string ModelText(const RadioImage& image);
std::string BandTextOf(const RadioImage& image);

// The whole document as text.
std::string ExportText(const Config& config, const TextSource& english);

// A refusal: where in the file, which field, what is wrong and what it accepts.
// Language keys of the reasons a window shows in the user's language (the
// text form's own reports, and tq318's, are English): "%1" stands for the
// value refused, as the English message quotes it.
inline constexpr int kKeyRefusedAccepted = 9145;           // "accepted:"
inline constexpr int kKeyRefusedNumber = 9146;             // "%1 is not a whole number"
inline constexpr int kKeyRefusedItem = 9147;               // "%1 is not one of the values it accepts"
inline constexpr int kKeyRefusedCheck = 9148;              // "%1 is not true or false"
inline constexpr int kKeyRefusedFrequency = 9149;          // "%1 is not a frequency in MHz"
inline constexpr int kKeyRefusedOutsideBand = 9150;        // "%1 is outside the band"
inline constexpr int kKeyRefusedOffset = 9151;             // "%1 is not an offset in MHz"
inline constexpr int kKeyRefusedCode = 9152;               // "%1 is not a code it accepts"
inline constexpr int kKeyRefusedMessageLine = 9153;        // "%1 is not a message line it accepts"
inline constexpr int kKeyRefusedTooLong = 9154;            // "%1 is too long"
inline constexpr int kKeyRefusedUnknownKey = 9155;         // "unknown key"
inline constexpr int kKeyRefusedUnknownChannelKey = 9156;  // "unknown channel field"
inline constexpr int kKeyRefusedTwice = 9157;              // "the key is given twice"
inline constexpr int kKeyRefusedTwiceInChannel = 9158;     // "the key is given twice in one channel"
inline constexpr int kKeyRefusedChannelTwice = 9159;       // "channel %1 is given twice"
inline constexpr int kKeyRefusedChannelNumber = 9144;      // "not a channel number"
// What a field accepts, in the window's language (the values named stay as
// the text form writes them).
inline constexpr int kKeyAcceptedNumber = 9170;         // "a whole number"
inline constexpr int kKeyAcceptedCheck = 9171;          // "true or false"
inline constexpr int kKeyAcceptedFrequency = 9172;      // "a frequency in MHz ..., or \"\""
inline constexpr int kKeyAcceptedBandFrequency = 9173;  // "a frequency from %1 to %2 MHz ..."
inline constexpr int kKeyAcceptedOffset = 9174;         // "an offset in MHz below 100 ..."
inline constexpr int kKeyAcceptedCode = 9175;           // "%1 to %2 of the characters %3"
inline constexpr int kKeyAcceptedMessage = 9176;        // "up to 16 printable ASCII characters"
inline constexpr int kKeyAcceptedText = 9177;           // "up to %1 characters"
inline constexpr int kKeyAcceptedKeys = 9178;           // "model, band, channels or a setting's name ..."
inline constexpr int kKeyAcceptedRange = 9179;          // "%1 to %2"

struct Problem {
  int line = 0;  // from 1; 0 for the file as a whole
  int column = 0;
  std::string field;     // "CH 5 power (TxPower)", "Settings.Scan.Priority1Channel"; may be empty
  std::string message;   // English
  std::string accepted;  // may be empty
  // The reason by its language key (0: told in English only) and the values
  // it names.
  int reasonKey = 0;
  std::vector<std::string> reasonArgs;
  // What is accepted by its language key (0: as `accepted` says it) and the
  // values it names.
  int acceptedKey = 0;
  std::vector<std::string> acceptedArgs;

  // "RADIO.yaml:12:5: CH 5 power (TxPower): "Mega" is not a value ...; accepted: Low, Middle, High"
  std::string Describe(const std::string& file) const;
  // The same with the reason in the language of `texts` where it has a text
  // for it (the place, the field's name and the values stay as the text
  // form writes them).
  std::string DescribeIn(const std::string& file, const TextSource& texts) const;
};

// A value the text left out and the import filled in.
struct Derived {
  std::string field;  // as in Problem
  std::string value;  // its text form
  std::string source; // "derived from the frequency", "from the default data", ...

  std::string Describe() const;  // "CH 5 rx-step: 1 (derived from the frequency)"
};

// Where the values a text leaves out come from.
struct ImportBase {
  // The model and band when the text names none.
  std::string model;
  int band = 0;
  // The base document for the model and band in effect; false with a message
  // when there is none.
  std::function<bool(const std::string& model, int band, Config& base, std::string& error)> load;
  // How the report names it: "the default data", "the file".
  std::string name;
};

struct ImportResult {
  bool ok = false;
  std::vector<Problem> problems;  // all of them (up to a limit), in file order
  std::vector<Derived> derived;
  Config config;
};

// Reads a text into a document. Nothing of the result counts unless ok.
ImportResult ImportText(std::string_view text, const ImportBase& base, const TextSource& english);

// The base of an import into an existing document: the document itself,
// whatever model and band the text names.
ImportBase IntoBase(const Config& existing, std::string name);
// The base of a new file: a new document of the model and band (the model's
// default data file from "<program folder>/Init/").
ImportBase NewFileBase(std::string programFolder, const Ui& ui);

}  // namespace tq::config
