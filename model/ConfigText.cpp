/*
 * Turns a document into a YAML text and back, field by field, driven by the field catalogue.
 * FormOf chooses how each field is written and read. ShownValue renders a field as the pages show
 * it, and ReadsBack parses that rendering into a copy of the records to decide whether the shown
 * form is enough or the exact !stored form must be written. ExportText writes the model, the band,
 * the channels in file order and the settings grouped by page. Importer parses a text, checks its
 * keys, loads a base document for the chosen model and band, and overwrites the given fields
 * through FieldReader, reporting every other field as derived. Any problem makes the import fail.
 */
#include "model/ConfigText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <set>

#include "model/Bands.h"
#include "model/ChannelRules.h"
#include "model/DataFile.h"
#include "model/Document.h"
#include "model/MemoryImage.h"
#include "model/MessageLine.h"
#include "model/NewDocument.h"
#include "model/NumberText.h"
#include "model/TextFill.h"
#include "model/VersionTable.h"
#include "model/WindowNames.h"
#include "model/YamlTree.h"

namespace tq::config {

using fields::Field;
using fields::Holder;
using fields::Storage;
using fields::ValueKind;
using yaml::Node;

namespace {

// A DCS code is written with its letter in the text ("D023N"), as a radio
// user names it; the tone list shows the digits alone ("023N"). Both are read.
bool IsToneField(const Field& f) { return f.item == kItemRxTone || f.item == kItemTxTone; }
// Four characters, a leading digit and a final N or I: "023N" passes. "D023N" has five characters,
// so its letter must be dropped before this test.
bool IsDcsText(const std::string& t) {
  return t.size() == 4 && std::isdigit(static_cast<unsigned char>(t[0])) && (t[3] == 'N' || t[3] == 'I');
}


constexpr const char* kStoredTag = "!stored";
constexpr const char* kKeyModel = "model";
constexpr const char* kKeyBand = "band";
constexpr const char* kKeyChannels = "channels";
// Add stops recording beyond this count; a parse error and a base that fails to load are pushed
// directly.
constexpr std::size_t kMaxProblems = 50;

// How a field's value is written.
enum class Form {
  Number,         // a plain integer
  Item,           // the text of a list item
  Check,          // true or false
  Frequency,      // "#0.00000" MHz of a stored frequency
  BandFrequency,  // the same, inside the band (a channel's receive frequency)
  Offset,         // the offset's magnitude in MHz; "" for a new channel's offset of NULs
  Counted,        // a text of which the first n characters count (the own ID)
  Code,           // a DTMF code up to its length
  Message,        // a message line
  Text,           // any other text
};

// The order matters. The value kind wins over storage, so a list field is an Item however it is
// stored. Only text storage reaches the codec tests, and a text matching no codec or name ending
// falls back to Text.
Form FormOf(const Field& f) {
  if (f.values.kind == ValueKind::Check) return Form::Check;
  if (f.values.kind == ValueKind::List) return Form::Item;
  if (f.storage == Storage::Code) return Form::Code;
  if (!f.countedBy.empty()) return Form::Counted;
  if (f.storage != Storage::Text) return Form::Number;
  const fields::Codec* codec = f.memory.codec;
  if (codec == &fields::codec::kRxFrequency) return Form::BandFrequency;
  if (codec == &fields::codec::kTxFrequency) return Form::Offset;
  if (codec == &fields::codec::kMessageText) return Form::Message;
  // Test pairs and FM presets keep their frequencies as channels do.
  if (codec == &fields::codec::kBcdFrequency || f.name.ends_with(".Frequency")) return Form::Frequency;
  return Form::Text;
}

// The forms held as a number, which !stored writes and reads as a bare integer.
bool IsNumberForm(Form form) { return form == Form::Number || form == Form::Item || form == Form::Check; }

// A value or key as a refusal quotes it: at most a line's worth, cut at a
// character's start, with its length when it was cut.
constexpr std::size_t kQuotedMax = 40;
// Backs up over UTF-8 continuation bytes so the cut never splits a character. For a 50-byte text
// whose 41st byte continues a character begun at the 40th, the cut keeps 39 bytes and "... (50
// bytes)" follows.
std::string Clipped(const std::string& s) {
  if (s.size() <= kQuotedMax) return s;
  std::size_t n = kQuotedMax;
  while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
  return s.substr(0, n) + "... (" + std::to_string(s.size()) + " bytes)";
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// --- Writing scalars ---

// A double-quoted YAML text. Control characters are escaped; other bytes
// above ASCII are UTF-8 and stand as they are, unless the text is stored
// characters (one byte each), where they are escaped too.
std::string Quote(std::string_view text, bool stored = false) {
  // The quote and backslash get a backslash, NUL becomes \0, and other control bytes and DEL
  // become \x with two upper-case hex digits. With stored set, bytes above 0x7F are escaped the
  // same way, so one stored byte stays one escape.
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out = "\"";
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c == 0) {
      out += "\\0";
    } else if (c < 0x20 || c == 0x7F || (stored && c > 0x7F)) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += ch;
    }
  }
  return out + "\"";
}

// Whether a list item's text can stand without quotes and read back as the
// same text in any YAML reader (not a boolean or null of YAML 1.1).
bool PlainSafe(const std::string& text) {
  // Plain only when the text starts with a letter or digit, does not end with a blank, and uses
  // only letters, digits, blanks and . _ / + ( ) -. The word list is checked case-blind, so "Yes"
  // and "OFF" are quoted.
  if (text.empty() || text.back() == ' ' || !std::isalnum(static_cast<unsigned char>(text.front()))) return false;
  for (char c : text)
    if (!std::isalnum(static_cast<unsigned char>(c)) && std::string_view(" ._/+()-").find(c) == std::string_view::npos)
      return false;
  static const std::set<std::string> kWords{"true", "false", "yes", "no", "on", "off", "y", "n", "null"};
  return kWords.count(Lower(text)) == 0;
}

// --- Reading scalars ---

// A YAML text (UTF-8) read back as stored characters: every code point must be
// below 256 and becomes one byte. False for anything else.
bool Latin1(const std::string& utf8, std::string& out) {
  // Only one- and two-byte UTF-8 sequences are accepted; a longer sequence, a truncated one, or a
  // two-byte one above 0xFF fails. "é" (C3 A9) becomes the single byte E9.
  out.clear();
  for (std::size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    if (b < 0x80) {
      out += static_cast<char>(b);
      ++i;
    } else if ((b & 0xE0) == 0xC0 && i + 1 < utf8.size() && (static_cast<unsigned char>(utf8[i + 1]) & 0xC0) == 0x80) {
      const unsigned cp = ((b & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
      if (cp > 0xFF) return false;
      out += static_cast<char>(cp);
      i += 2;
    } else {
      return false;
    }
  }
  return true;
}

bool ParseInt(const std::string& text, int& value) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  // A leading plus is skipped because from_chars refuses it. The whole rest must be consumed and
  // must not be empty, so "+", "12a" and "" fail.
  if (begin != end && *begin == '+') ++begin;
  const auto [ptr, ec] = std::from_chars(begin, end, value);
  return ec == std::errc() && ptr == end && begin != end;
}

// A frequency in MHz: up to three whole digits, up to five decimals, no sign.
bool PlainFrequency(const std::string& text, int maxWhole) {
  // With maxWhole 3, "446.00625" passes. "446." fails because it has a dot with no decimals. ".5"
  // fails because it has no whole digits. "1446.1" and "446.000001" fail because there are too
  // many digits on one side.
  const auto dot = text.find('.');
  const std::string whole = text.substr(0, dot);
  const std::string fraction = dot == std::string::npos ? std::string() : text.substr(dot + 1);
  auto digits = [](const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  return !whole.empty() && static_cast<int>(whole.size()) <= maxWhole && digits(whole) && digits(fraction) &&
         fraction.size() <= 5 && (dot == std::string::npos || !fraction.empty());
}

// Null when the field names no counting field; the callers then keep the length in the field's own
// number.
const Field* CountedBy(const Field& f) { return f.countedBy.empty() ? nullptr : fields::Find(f.countedBy); }

// --- A field read from a node ---

struct FieldError {
  // The node to blame; for a !stored map it is moved to the text or length entry that failed.
  const Node* at = nullptr;
  std::string message;
  // A translated reason's text key with its arguments, used by DescribeIn; message holds the
  // English reason.
  int reasonKey = 0;
  std::vector<std::string> reasonArgs;
};

// Reads one YAML node into one field of a Holder, by the field's form. It keeps references to the
// field and to the text source, so it must not outlive them.
class FieldReader {
 public:
  FieldReader(const Field& f, const BandLimits& band, const TextSource& english)
      : f_(f), form_(FormOf(f)), band_(band), english_(english) {}

  // Stores the node's value into the holder; false with an error.
  bool Read(const Node& node, const Holder& h, FieldError& error) const {
    // Reset, so a reused error never carries an earlier reason or position.
    error = FieldError{};
    error.at = &node;
    // !stored bypasses the form's rules and takes the raw stored value.
    if (node.tag == kStoredTag) return ReadStored(node, h, error);
    std::string standard;
    if (const char* type = yaml::StandardTag(node.tag)) {
      // A YAML library's own tags (!!str, !!int, !!float, !!bool, !!null):
      // the value as that type writes it, where the field takes such a value.
      if (!node.IsScalar()) return Fail(error, "a single value is expected here");
      std::string why;
      if (!yaml::StandardValue(type, node.value, standard, why)) return Fail(error, Shown(node.value) + " " + why);
      // A true or false goes to a field of true or false only, and such a
      // field takes no number; a text is read as it stands.
      const std::string_view t = type;
      // !!str fits any field. !!bool fits only a Check field, and a Check field takes only !!bool
      // or !!str. So !!int 1 for a check and !!bool true for a number both fail.
      if (t != "str" && (t == "bool") != (form_ == Form::Check))
        return Fail(error, std::string("a value tagged !!") + type + " does not go here");
    } else if (!node.tag.empty() && node.tag != "?" && node.tag != "!") {
      return Fail(error, "the tag " + Clipped(node.tag) + " is not known (only !stored and YAML's !!str, !!int, "
                         "!!float, !!bool and !!null are)");
    } else {
      if (!node.IsScalar()) return Fail(error, node.IsMap() || node.IsSequence() ? "a single value is expected here" : "a value is missing");
      standard = node.value;
    }
    const std::string& s = standard;
    switch (form_) {
      case Form::Number: {
        int v = 0;
        // The range of a signed 16-bit number, -32768..32767.
        if (!ParseInt(s, v) || v < -32768 || v > 32767) return Fail(error, Shown(s) + " is not a whole number", kKeyRefusedNumber, Shown(s));
        f_.SetNumberIn(h, v);
        return true;
      }
      case Form::Item: {
        if (const auto v = ItemValue(s)) {
          f_.SetNumberIn(h, *v);
          return true;
        }
        return Fail(error, Shown(s) + " is not one of the values it accepts", kKeyRefusedItem, Shown(s));
      }
      case Form::Check: {
        const std::string l = Lower(s);
        // Case-blind, so "True", "ON" and "yes" all store 1.
        if (l == "true" || l == "on" || l == "yes") f_.SetNumberIn(h, 1);
        else if (l == "false" || l == "off" || l == "no") f_.SetNumberIn(h, 0);
        else return Fail(error, Shown(s) + " is not true or false", kKeyRefusedCheck, Shown(s));
        return true;
      }
      case Form::Frequency:
      case Form::BandFrequency: {
        const FreContext ctx{band_, nullptr};
        // An empty text clears a plain frequency such as a test pair or preset. A channel's
        // receive frequency has no empty form and is refused by PlainFrequency below.
        if (s.empty() && form_ == Form::Frequency) {
          f_.SetTextIn(h, "");
          return true;
        }
        if (!PlainFrequency(s, 3)) return Fail(error, Shown(s) + " is not a frequency in MHz", kKeyRefusedFrequency, Shown(s));
        if (form_ == Form::BandFrequency) {
          const long long units = NumericUnits(s);
          // The text and the band's limits are put in the same units, so both ends of the band are
          // accepted.
          if (units < UnitsOf(band_.lower) || units > UnitsOf(band_.upper))
            return Fail(error, Shown(s) + " is outside the band", kKeyRefusedOutsideBand, Shown(s));
        }
        f_.SetTextIn(h, GetSaveFre(s, ctx));
        return true;
      }
      case Form::Offset: {
        if (s.empty()) {
          // An empty offset stores textSize NULs, the form ShownValue turns back into "".
          f_.SetTextIn(h, std::string(static_cast<std::size_t>(f_.textSize), '\0'));
          return true;
        }
        // At most two whole digits, which keeps an offset below 100 MHz as AcceptedOf states.
        if (!PlainFrequency(s, 2)) return Fail(error, Shown(s) + " is not an offset in MHz", kKeyRefusedOffset, Shown(s));
        std::string digits = FormatOffsetUnits(NumericUnits(s));
        // The formatted offset loses its decimal point; only its digits are stored.
        digits.erase(digits.find('.'), 1);
        f_.SetTextIn(h, digits);
        return true;
      }
      case Form::Counted:
      case Form::Code: {
        const int n = static_cast<int>(s.size());
        // The length must lie between minLength and maxLength. When a character set is given,
        // every character must be in it.
        if (n > f_.values.maxLength || n < f_.values.minLength ||
            (!f_.values.characters.empty() && s.find_first_not_of(f_.values.characters) != std::string::npos))
          return Fail(error, Shown(s) + " is not a code it accepts", kKeyRefusedCode, Shown(s));
        // The length goes to the counting field when there is one, else into the field's own
        // number, before the text itself is stored.
        if (const Field* length = CountedBy(f_)) length->SetNumberIn(h, n);
        else f_.SetNumberIn(h, n);
        f_.SetTextIn(h, s);
        return true;
      }
      case Form::Message: {
        // At most kMessageLineLength printable ASCII bytes. Any byte above 0x7E is refused whether
        // char is signed or not.
        if (static_cast<int>(s.size()) > kMessageLineLength ||
            std::any_of(s.begin(), s.end(), [](char c) { return c < 0x20 || c > 0x7E; }))
          return Fail(error, Shown(s) + " is not a message line it accepts", kKeyRefusedMessageLine, Shown(s));
        f_.SetTextIn(h, MessageLineValue(s).View());
        return true;
      }
      case Form::Text: {
        // Measured in bytes of the text as given, against the stored field's size.
        if (static_cast<int>(s.size()) > f_.textSize) return Fail(error, Shown(s) + " is too long", kKeyRefusedTooLong, Shown(s));
        f_.SetTextIn(h, s);
        return true;
      }
    }
    return false;
  }

  // Tries, in turn: the exact item text; for a tone, the text with its D letter dropped; every
  // item text compared case-blind; then a number listed in values.extra. So "D023N" finds the item
  // "023N", and "5" is accepted only when 5 is an extra value.
  std::optional<int> ItemValue(const std::string& s) const {
    if (const auto v = f_.values.ValueOf(s, english_)) return v;
    if (IsToneField(f_) && s.size() == 5 && (s[0] == 'D' || s[0] == 'd') && IsDcsText(s.substr(1)))
      if (const auto v = f_.values.ValueOf(s.substr(1), english_)) return v;
    for (const fields::Item& item : f_.values.items)
      if (Lower(item.text.Render(english_)) == Lower(s)) return item.value;
    // A value accepted without an item (a cleared record's) stands as its number.
    int v = 0;
    if (ParseInt(s, v) && std::find(f_.values.extra.begin(), f_.values.extra.end(), v) != f_.values.extra.end())
      return v;
    return std::nullopt;
  }

 private:
  // Always returns false so callers can return it. The value becomes the single reason argument
  // only when a translated reason key is given.
  static bool Fail(FieldError& error, std::string message, int reasonKey = 0, std::string value = {}) {
    error.message = std::move(message);
    error.reasonKey = reasonKey;
    error.reasonArgs.clear();
    if (reasonKey != 0) error.reasonArgs.push_back(std::move(value));
    return false;
  }
  // A long value is quoted up to its cut, and the byte count follows outside the quotes.
  static std::string Shown(const std::string& s) {
    if (s.size() <= kQuotedMax) return Quote(s);
    const std::string clipped = Clipped(s);
    const auto cut = clipped.rfind("... (");
    return Quote(clipped.substr(0, cut)) + clipped.substr(cut);
  }

  // Number forms take a bare integer: List and Check values must be ones the field accepts, plain
  // numbers must be in the 16-bit range. Text forms need exactly textSize characters after Latin1
  // conversion, and counted forms need a map of length and text.
  bool ReadStored(const Node& node, const Holder& h, FieldError& error) const {
    if (IsNumberForm(form_)) {
      int v = 0;
      if (!node.IsScalar() || !ParseInt(node.value, v)) return Fail(error, "!stored needs a whole number here");
      if (form_ != Form::Number && !f_.values.Accepts(v)) return Fail(error, std::to_string(v) + " is not a value the radio can hold");
      if (form_ == Form::Number && (v < -32768 || v > 32767)) return Fail(error, std::to_string(v) + " is out of range");
      f_.SetNumberIn(h, v);
      return true;
    }
    const Node* textNode = &node;
    const Node* lengthNode = nullptr;
    const bool counted = form_ == Form::Counted || form_ == Form::Code;
    if (counted) {
      if (!node.IsMap()) return Fail(error, "!stored needs {length: n, text: \"...\"} here");
      // Cleared, so that a map with no text entry is not taken as its own text.
      textNode = lengthNode = nullptr;
      for (std::size_t i = 0; i < node.MapSize(); ++i) {
        const std::string& key = node.Key(i).value;
        if (key == "length" && !lengthNode) lengthNode = &node.Value(i);
        else if (key == "text" && !textNode) textNode = &node.Value(i);
        else return Fail(error, "!stored takes length and text, each once");
      }
      if (!lengthNode || !textNode) return Fail(error, "!stored needs both length and text");
    }
    std::string raw;
    // The stored text must fill the field exactly: a field of 8 characters takes 8 after
    // conversion, NULs written as \0 included.
    if (!textNode->IsScalar() || !Latin1(textNode->value, raw) || static_cast<int>(raw.size()) != f_.textSize) {
      error.at = textNode;
      return Fail(error, "!stored needs exactly " + std::to_string(f_.textSize) + " characters");
    }
    if (counted) {
      int n = 0;
      // The length is not held to 0..textSize here; ShownValue clamps it when it shows the text.
      if (!lengthNode->IsScalar() || !ParseInt(lengthNode->value, n) || n < -32768 || n > 32767) {
        error.at = lengthNode;
        return Fail(error, "the length must be a whole number");
      }
      if (const Field* length = CountedBy(f_)) length->SetNumberIn(h, n);
      else f_.SetNumberIn(h, n);
    }
    f_.SetTextIn(h, raw);
    return true;
  }

  const Field& f_;
  Form form_;
  BandLimits band_;
  const TextSource& english_;
};

// The value's form as it would be read back, for the round-trip check.
Node NodeOf(const TextValue& v) {
  Node n;
  n.kind = Node::Kind::Scalar;
  n.value = v.text;
  switch (v.kind) {
    case TextValue::Kind::Plain:
    case TextValue::Kind::Bool: n.tag = "?"; break;
    case TextValue::Kind::Quoted: n.tag = "!"; break;
    case TextValue::Kind::Stored: n.tag = kStoredTag; break;
    case TextValue::Kind::StoredCounted: {
      n.kind = Node::Kind::Map;
      n.tag = kStoredTag;
      n.value.clear();
      auto scalar = [](std::string text) {
        auto s = std::make_unique<Node>();
        s->kind = Node::Kind::Scalar;
        s->tag = "?";
        s->value = std::move(text);
        return s;
      };
      n.children.push_back(scalar("length"));
      n.children.push_back(scalar(std::to_string(v.length)));
      n.children.push_back(scalar("text"));
      n.children.push_back(scalar(v.text));
      break;
    }
  }
  return n;
}

// The shown form of a value, before the check that it reads back.
TextValue ShownValue(const Field& f, const Holder& h, const BandLimits& band, const TextSource& english) {
  using K = TextValue::Kind;
  // Renders without checking that the result reads back; ValueOf makes that check.
  const Form form = FormOf(f);
  const FreContext ctx{band, nullptr};
  switch (form) {
    case Form::Number: return {K::Plain, std::to_string(f.NumberIn(h)), 0};
    case Form::Check: {
      const int v = f.NumberIn(h);
      if (v == 0 || v == 1) return {K::Bool, v ? "true" : "false", 0};
      // A check field holding anything but 0 or 1 cannot be written true or false, so it is shown
      // stored at once.
      return {K::Stored, std::to_string(v), 0, true};
    }
    case Form::Item: {
      const int v = f.NumberIn(h);
      std::string text = f.values.TextOf(v, english);
      // A value without item text stands as its number, the form ItemValue reads back through
      // values.extra.
      if (text.empty()) return {K::Plain, std::to_string(v), 0};
      // A DCS tone gains its letter, so "023N" is shown as "D023N".
      if (IsToneField(f) && IsDcsText(text)) text = "D" + text;
      return {PlainSafe(text) ? K::Plain : K::Quoted, text, 0};
    }
    case Form::Frequency:
    case Form::BandFrequency: {
      const std::string shown = GetShowFre(f.TextIn(h), ctx);
      // An empty frequency is quoted so that it stands as the empty text "".
      return {shown.empty() ? K::Quoted : K::Plain, shown, 0};
    }
    case Form::Offset: {
      const std::string raw = f.TextIn(h);
      // An offset of all NULs, as a new channel has, is shown as "", which Read stores back as
      // NULs.
      if (raw == std::string(raw.size(), '\0')) return {K::Quoted, "", 0};
      return {K::Plain, GetShowOffSet(raw, 0), 0};
    }
    case Form::Counted:
    case Form::Code: {
      const Field* length = CountedBy(f);
      // The length is clamped to 0..textSize so the text is never cut past its end; characters
      // after the length are not shown.
      const int n = std::clamp(length ? length->NumberIn(h) : f.NumberIn(h), 0, f.textSize);
      return {K::Quoted, f.TextIn(h).substr(0, static_cast<std::size_t>(n)), 0};
    }
    case Form::Message:
    case Form::Text: return {K::Quoted, TrimFixed(f.TextIn(h)), 0};
  }
  return {};
}

// The exact stored form. Numbers are flagged so that Yaml writes them bare, counted texts keep
// their length, and any other text keeps all its characters.
TextValue StoredValue(const Field& f, const Holder& h) {
  using K = TextValue::Kind;
  const Form form = FormOf(f);
  if (IsNumberForm(form)) return {K::Stored, std::to_string(f.NumberIn(h)), 0, true};
  if (form == Form::Counted || form == Form::Code) {
    const Field* length = CountedBy(f);
    return {K::StoredCounted, f.TextIn(h), length ? length->NumberIn(h) : f.NumberIn(h)};
  }
  return {K::Stored, f.TextIn(h), 0};
}

// Whether a value read back into a copy of the records gives the same field.
bool ReadsBack(const Field& f, const Holder& h, const TextValue& v, const BandLimits& band, const TextSource& english) {
  const FieldReader reader(f, band, english);
  FieldError error;
  if (h.channel) {
    ChannelRecord channel = *h.channel;
    return reader.Read(NodeOf(v), Holder{nullptr, nullptr, &channel}, error) && channel == *h.channel;
  }
  RadioImage image = *h.image;
  SideRecord side = *h.side;
  return reader.Read(NodeOf(v), Holder{&image, &side, nullptr}, error) && image == *h.image && side == *h.side;
}

// --- Names ---

std::string ChannelFieldName(int number, const Field& f) {
  // For example "CH 5 <key> (<name>)", so a message names the channel, the text key and the
  // catalogue field.
  return "CH " + std::to_string(number) + " " + f.key + " (" + f.name + ")";
}

// The page a field belongs to, for the comment above its section.
std::string SectionOf(const Field& f, const TextSource& english) {
  // A field is placed by the window its control lies on, each listed window with its caption's
  // text key. Fields on none of them are placed by name prefix, and the rest fall under Other
  // settings.
  struct Page {
    const char* window;
    int caption;
  };
  static constexpr Page kPages[] = {{kWindowOptional, 16000}, {kWindowDtmf, 18000}, {kWindowMessage, 20000},
                                    {kWindowKeys, 25000},     {kWindowScan, 26000}, {kWindowAlert, 27000}};
  for (const Page& p : kPages)
    if (f.control.window == p.window) return english.Text(p.caption) + " (page " + p.window + ")";
  if (f.name.starts_with("FmPresets")) return "FM radio presets (no page; not sent to the radio)";
  if (f.name.starts_with("TestPairs")) return "Test frequencies (factory test)";
  return "Other settings";
}

}  // namespace

// --- Public helpers ---

std::string TextValue::Yaml() const {
  switch (kind) {
    case Kind::Plain:
    case Kind::Bool: return text;
    case Kind::Quoted: return Quote(text);
    // A stored number is written bare after the tag, and a stored text is quoted with every byte
    // above ASCII escaped, as in "!stored 3".
    case Kind::Stored: return std::string(kStoredTag) + " " + (number ? text : Quote(text, true));
    case Kind::StoredCounted:
      return std::string(kStoredTag) + " {length: " + std::to_string(length) + ", text: " + Quote(text, true) + "}";
  }
  return text;
}

std::vector<const Field*> DocumentTextFields() {
  // Not in the text: the channel count (the channels are counted), the model
  // and band (at the top), a length set with its text, and the format tags of
  // the files.
  std::set<std::string> counted;
  // Two passes: the first collects every field named as another's countedBy, and the second leaves
  // those lengths out.
  for (const Field& f : fields::DocumentFields())
    if (!f.countedBy.empty()) counted.insert(f.countedBy);
  std::vector<const Field*> out;
  for (const Field& f : fields::DocumentFields()) {
    if (f.Has(fields::kChannelCount) || counted.count(f.name) || f.name.starts_with("Model.") ||
        f.name == "FormatTag" || f.name == "SideRecord.Tag")
      continue;
    out.push_back(&f);
  }
  return out;
}

std::vector<const Field*> ChannelTextFields() {
  // Channel fields that have a text key, without the channel number, which export and import
  // handle on their own.
  std::vector<const Field*> out;
  for (const Field& f : fields::ChannelFields())
    if (!f.key.empty() && !f.Has(fields::kChannelKey)) out.push_back(&f);
  return out;
}

// Channel fields go by key; a setting goes by its key when it has one, else by its catalogue name.
std::string TextKey(const Field& f) { return f.scope == fields::Scope::Channel || !f.key.empty() ? f.key : f.name; }

BandLimits LimitsOfBand(int bandCode) {
  BandLimits limits;
  ParseBandLimits(BandText(bandCode), limits);
  return limits;
}

TextValue ShownValueOf(const Field& f, const Holder& h, const BandLimits& band, const TextSource& english) {
  return ShownValue(f, h, band, english);
}

TextValue ValueOf(const Field& f, const Holder& h, const BandLimits& band, const TextSource& english) {
  const TextValue shown = ShownValue(f, h, band, english);
  // The shown form when it stores back to identical records, else the stored form. A value the
  // page form cannot carry is therefore written !stored.
  return ReadsBack(f, h, shown, band, english) ? shown : StoredValue(f, h);
}

std::string AcceptedValues(const Field& f, const BandLimits& band, const TextSource& english) {
  return AcceptedOf(f, band, english).text;
}

Accepted AcceptedOf(const Field& f, const BandLimits& band, const TextSource& english) {
  const auto mhz = [](double v) { return FormatUnits(UnitsOf(v)); };
  switch (FormOf(f)) {
    case Form::Number: return {"a whole number", kKeyAcceptedNumber};
    case Form::Check: return {"true or false", kKeyAcceptedCheck};
    case Form::Item: {
      std::vector<std::string> texts = f.values.Texts(english);
      for (int e : f.values.extra) texts.push_back(std::to_string(e));
      std::string out;
      // More than 24 values are cut to the first 20, followed by "..." with the last value and the
      // count: 30 values show 20, then ", ... <last> (30 values)". A list of up to 24 is shown
      // whole, and an item list has no text key.
      const std::size_t shown = texts.size() > 24 ? 20 : texts.size();
      for (std::size_t i = 0; i < shown; ++i) out += (i ? ", " : "") + texts[i];
      if (shown < texts.size()) out += ", ... " + texts.back() + " (" + std::to_string(texts.size()) + " values)";
      return {out};
    }
    case Form::Frequency: return {"a frequency in MHz with up to five decimals, or \"\"", kKeyAcceptedFrequency};
    case Form::BandFrequency:
      return {"a frequency from " + mhz(band.lower) + " to " + mhz(band.upper) + " MHz with up to five decimals",
              kKeyAcceptedBandFrequency, {mhz(band.lower), mhz(band.upper)}};
    case Form::Offset: return {"an offset in MHz below 100 with up to five decimals, or \"\"", kKeyAcceptedOffset};
    case Form::Counted:
    case Form::Code: {
      const std::string from = std::to_string(f.values.minLength), to = std::to_string(f.values.maxLength);
      return {from + " to " + to + " of the characters " + f.values.characters, kKeyAcceptedCode,
              {from, to, f.values.characters}};
    }
    case Form::Message: return {"up to 16 printable ASCII characters", kKeyAcceptedMessage};
    case Form::Text:
      return {"up to " + std::to_string(f.textSize) + " characters", kKeyAcceptedText, {std::to_string(f.textSize)}};
  }
  return {};
}

// The text is read as an untagged plain scalar, so the rules are those of an unquoted value in a
// file.
bool ReadValue(const Field& f, const Holder& h, const std::string& text, const BandLimits& band,
               const TextSource& english, std::string& error) {
  Node node;
  node.kind = Node::Kind::Scalar;
  node.tag = "?";
  node.value = text;
  FieldError problem;
  if (FieldReader(f, band, english).Read(node, h, problem)) return true;
  error = problem.message;
  return false;
}

std::string ModelText(const RadioImage& image) { return CleanModelName(image.Model.ModelName.Raw()); }

std::string BandTextOf(const RadioImage& image) {
  const std::string text = BandText(image.Model.BandCode);
  // A band code without text is written as its number, the form ReadBand accepts back.
  return text.empty() ? std::to_string(image.Model.BandCode) : text;
}

namespace {

// "<file>:<line>:<column>: <field>: <reason>; <accepted word> <accepted>"
std::string ProblemLine(const Problem& p, const std::string& file, const std::string& reason,
                        const std::string& acceptedWord) {
  std::string out = file;
  if (p.line > 0) out += ":" + std::to_string(p.line) + ":" + std::to_string(p.column);
  out += ": ";
  if (!p.field.empty()) out += p.field + ": ";
  out += reason;
  if (!p.accepted.empty()) out += "; " + acceptedWord + " " + p.accepted;
  return out;
}

}  // namespace

std::string Problem::Describe(const std::string& file) const { return ProblemLine(*this, file, message, "accepted:"); }

std::string Problem::DescribeIn(const std::string& file, const TextSource& texts) const {
  // Falls back to the English line whenever the reason has no translation.
  const std::string text = reasonKey != 0 ? texts.Text(reasonKey) : std::string();
  if (text.empty()) return Describe(file);
  const std::string word = texts.Text(kKeyRefusedAccepted);
  Problem shown = *this;
  // The accepted part is translated only when its own key has text; otherwise the English accepted
  // text stays.
  if (const std::string a = acceptedKey != 0 ? texts.Text(acceptedKey) : std::string(); !a.empty())
    shown.accepted = FillIn(a, acceptedArgs);
  return ProblemLine(shown, file, FillIn(text, reasonArgs), word.empty() ? std::string("accepted:") : word);
}

std::string Derived::Describe() const { return field + ": " + value + " (" + source + ")"; }

// --- Export ---

std::string ExportText(const Config& config, const TextSource& english) {
  const RadioImage& image = config.image;
  const BandLimits band = LimitsOfBand(image.Model.BandCode);
  std::string out;
  out += "# TQ-318 configuration (tq318 export-config): values as the pages show them.\n";
  out += "# A value tagged !stored is kept exactly as the data file holds it.\n";
  out += std::string(kKeyModel) + ": " + Quote(ModelText(image)) + "  # " + DisplayModelName(ModelText(image)) + "\n";
  out += std::string(kKeyBand) + ": " + Quote(BandTextOf(image)) + "\n";

  out += "\n# " + english.Text(15000) + " (page " + kWindowChannelEditor + "): every channel in the file's order\n";
  // Channels in stored order up to ChannelCount, clamped to 0..kMaxChannels. Each entry opens with
  // its number, followed by every channel text field.
  const int count = std::clamp<int>(image.ChannelCount, 0, kMaxChannels);
  // With no channels the key is written as an empty list, [].
  out += std::string(kKeyChannels) + ":" + (count == 0 ? " []" : "") + "\n";
  const Field& number = *fields::Find("ChNo");
  for (int i = 0; i < count; ++i) {
    const ChannelRecord& c = image.Channels[static_cast<std::size_t>(i)];
    const Holder h{nullptr, nullptr, const_cast<ChannelRecord*>(&c)};
    out += "  - " + number.key + ": " + std::to_string(c.ChNo) + "\n";
    for (const Field* f : ChannelTextFields()) out += "    " + f->key + ": " + ValueOf(*f, h, band, english).Yaml() + "\n";
  }

  // ValueOf only reads through the holder; ReadsBack copies the records before reading into them.
  const Holder h{const_cast<RadioImage*>(&image), const_cast<SideRecord*>(&config.side), nullptr};
  std::string section;
  // Sections in the order their pages first appear; a field of an earlier
  // page further on (ResetInhibit, the alert switch of the side record) joins it.
  std::vector<std::string> order;
  std::map<std::string, std::string> bodies;
  for (const Field* f : DocumentTextFields()) {
    const std::string s = SectionOf(*f, english);
    // The first field of a page fixes its section's place; later fields of that page join its body
    // wherever they stand in the catalogue.
    if (!bodies.count(s)) order.push_back(s);
    bodies[s] += TextKey(*f) + ": " + ValueOf(*f, h, band, english).Yaml() + "\n";
  }
  for (const std::string& s : order) out += "\n# " + s + "\n" + bodies[s];
  return out;
}

// --- Import ---

namespace {

// Run is called once: it fills result_, and Finish moves the result out.
class Importer {
 public:
  Importer(const ImportBase& base, const TextSource& english) : base_(base), english_(english) {}

  ImportResult Run(std::string_view text) {
    yaml::ParseError parseError;
    const std::unique_ptr<Node> root = yaml::Parse(text, parseError);
    if (!root) {
      // A text that does not parse gives only this problem, and nothing is loaded.
      result_.problems.push_back({parseError.line, parseError.column, {}, parseError.message, {}, 0, {}, 0, {}});
      return Finish();
    }
    // An empty text takes the base document whole, with nothing reported as derived.
    if (root->kind == Node::Kind::Null) return FromBase(base_.model, base_.band) ? Finish(true) : Finish();
    if (!root->IsMap()) {
      Add(*root, {}, "the file must hold a mapping of keys and values", {});
      return Finish();
    }

    // The keys of the top level, each once.
    std::map<std::string, const Node*> given;
    std::vector<std::pair<const Field*, const Node*>> settings;
    const Node* channels = nullptr;
    const Node* model = nullptr;
    const Node* band = nullptr;
    std::map<std::string, const Field*> byKey;
    for (const Field* f : DocumentTextFields()) byKey[TextKey(*f)] = f;
    for (std::size_t i = 0; i < root->MapSize(); ++i) {
      const Node& key = root->Key(i);
      const Node& value = root->Value(i);
      if (!key.IsScalar()) {
        Add(key, {}, "a key must be a plain name", {});
        continue;
      }
      // A repeated key is refused; the first value stays in given, and the problem fails the
      // import.
      if (!given.emplace(key.value, &value).second) {
        Add(key, Clipped(key.value), "the key is given twice", {}, kKeyRefusedTwice);
        continue;
      }
      if (key.value == kKeyModel) model = &value;
      else if (key.value == kKeyBand) band = &value;
      else if (key.value == kKeyChannels) channels = &value;
      else if (const auto it = byKey.find(key.value); it != byKey.end()) settings.emplace_back(it->second, &value);
      else
        Add(key, Clipped(key.value), "unknown key",
            {"model, band, channels or a setting's name as tq318 show lists it", kKeyAcceptedKeys},
            kKeyRefusedUnknownKey);
    }

    // The model and band choose the base document (a new file's default data).
    std::string modelCode = base_.model;
    int bandCode = base_.band;
    // Only problems of the model and band, counted from here, stop the import at this point. Key
    // problems found above still let the settings be checked, and the import fails at the end.
    const std::size_t before = result_.problems.size();
    if (model && !ReadModel(*model, modelCode)) model = nullptr;
    if (band && !ReadBand(*band, bandCode)) band = nullptr;
    if (result_.problems.size() != before || !FromBase(modelCode, bandCode)) return Finish();
    RadioImage& image = result_.config.image;
    // The base is loaded for the chosen model and band, and both are then written into its image
    // in the form read.
    image.Model.ModelName = modelCode;
    image.Model.BandCode = static_cast<Integer>(bandCode);
    if (!model) Derive(kKeyModel, modelCode, "from " + base_.name);
    if (!band) Derive(kKeyBand, BandTextOf(image), "from " + base_.name);
    // Set before any field is read, since frequencies are checked against these limits.
    band_ = LimitsOfBand(bandCode);

    // The settings given, then those left out.
    const Holder h{&image, &result_.config.side, nullptr};
    std::set<const Field*> set;
    for (const auto& [f, node] : settings) {
      FieldError error;
      // A setting that fails is left out of set, so it is also reported as derived below. On
      // failure, Finish drops the derived list anyway.
      if (FieldReader(*f, band_, english_).Read(*node, h, error)) set.insert(f);
      else Add(*error.at, f->name, error.message, AcceptedOf(*f, band_, english_), error.reasonKey, error.reasonArgs);
    }
    // Every setting not given keeps the base's value and is reported in its text form.
    for (const Field* f : DocumentTextFields())
      if (!set.count(f)) Derive(TextKey(*f), ValueOf(*f, h, band_, english_).Yaml(), "from " + base_.name);

    if (channels) ReadChannels(*channels);
    else Derive(kKeyChannels, std::to_string(image.ChannelCount) + " channels", "from " + base_.name);
    return Finish(result_.problems.empty());
  }

 private:
  ImportResult Finish(bool ok = false) {
    result_.ok = ok;
    std::stable_sort(result_.problems.begin(), result_.problems.end(), [](const Problem& a, const Problem& b) {
      return a.line != b.line ? a.line < b.line : a.column < b.column;
    });
    if (!ok) result_.derived.clear();
    return std::move(result_);
  }

  static Accepted ChannelNumbers() { return {"1 to 128", kKeyAcceptedRange, {"1", std::to_string(kMaxChannels)}}; }
  void Add(const Node& at, std::string field, std::string message, Accepted accepted, int reasonKey = 0,
           std::vector<std::string> reasonArgs = {}) {
    // Beyond kMaxProblems further problems are dropped, but the result still fails because the
    // list is not empty.
    if (result_.problems.size() < kMaxProblems)
      result_.problems.push_back({at.line, at.column, std::move(field), std::move(message), std::move(accepted.text),
                                  reasonKey, std::move(reasonArgs), accepted.key, std::move(accepted.args)});
  }
  void Derive(std::string field, std::string value, std::string source) {
    result_.derived.push_back({std::move(field), std::move(value), std::move(source)});
  }

  bool FromBase(const std::string& model, int band) {
    std::string error;
    if (base_.load(model, band, result_.config, error)) return true;
    result_.problems.push_back({0, 0, {}, error, {}, 0, {}, 0, {}});
    return false;
  }

  bool ReadModel(const Node& node, std::string& code) {
    const std::string given = node.IsScalar() ? CleanModelName(node.value) : std::string();
    // A name that is already a family model code is kept; otherwise ModelCodeOf maps it, and the
    // result must still be of the family.
    const std::string c = IsFamilyModel(given) ? given : ModelCodeOf(given);
    if (!node.IsScalar() || !IsFamilyModel(c)) {
      Add(node, kKeyModel, "not a model of this radio family",
          std::string(kModelMV734G) + " (" + DisplayModelName(kModelMV734G) + "), " + kModelMV734 + " (" +
              DisplayModelName(kModelMV734) + ")");
      return false;
    }
    code = c;
    return true;
  }

  bool ReadBand(const Node& node, int& code) {
    int number = 0;
    if (node.IsScalar()) {
      int count = 0;
      const char* const* texts = BandTexts(count);
      // A band's text must match exactly, case included.
      for (int i = 0; i < count; ++i)
        if (node.value == texts[i]) {
          code = BandCode(texts[i]);
          return true;
        }
      // A band without text (kept from a radio) stands as its code.
      if (ParseInt(node.value, number) && number >= 0 && number <= 255 && BandText(number).empty()) {
        code = number;
        return true;
      }
    }
    int count = 0;
    const char* const* texts = BandTexts(count);
    std::string accepted;
    for (int i = 0; i < count; ++i) accepted += (i ? ", " : "") + std::string(texts[i]);
    Add(node, kKeyBand, "not a band of this radio family", accepted);
    return false;
  }

  void ReadChannels(const Node& list) {
    RadioImage& image = result_.config.image;
    // A channels key with no value empties the channel list.
    if (list.kind == Node::Kind::Null) {
      image.ChannelCount = 0;
      return;
    }
    if (!list.IsSequence()) {
      Add(list, kKeyChannels, "a list of channels is expected", {});
      return;
    }
    // More than kMaxChannels entries are refused whole, before any entry is read.
    if (list.children.size() > static_cast<std::size_t>(kMaxChannels)) {
      Add(list, kKeyChannels, "more than " + std::to_string(kMaxChannels) + " channels", {});
      return;
    }
    // The base's channels are looked up in this copy, by number, among its first baseCount
    // entries.
    const RadioImage baseImage = image;
    const int baseCount = std::clamp<int>(baseImage.ChannelCount, 0, kMaxChannels);
    const Field& numberField = *fields::Find("ChNo");
    std::map<std::string, const Field*> byKey;
    for (const Field* f : ChannelTextFields()) byKey[f->key] = f;

    std::vector<ChannelRecord> records;
    std::set<int> numbers;
    for (const auto& item : list.children) {
      const Node& entry = *item;
      if (!entry.IsMap()) {
        Add(entry, kKeyChannels, "each channel must be a mapping of its fields", {});
        continue;
      }
      // The number first: it names the channel in every message.
      const Node* numberNode = nullptr;
      std::map<std::string, const Node*> given;
      bool keysOk = true;
      // Every key is checked before any value. A bad key marks the entry, but the number is still
      // read so that duplicates are reported.
      for (std::size_t i = 0; i < entry.MapSize(); ++i) {
        const Node& key = entry.Key(i);
        if (!key.IsScalar()) {
          Add(key, {}, "a key must be a plain name", {});
          keysOk = false;
        } else if (!given.emplace(key.value, &entry.Value(i)).second) {
          Add(key, Clipped(key.value), "the key is given twice in one channel", {}, kKeyRefusedTwiceInChannel);
          keysOk = false;
        } else if (key.value == numberField.key) {
          numberNode = &entry.Value(i);
        } else if (!byKey.count(key.value)) {
          std::string accepted = numberField.key;
          for (const Field* f : ChannelTextFields()) accepted += ", " + f->key;
          Add(key, Clipped(key.value), "unknown channel field", accepted, kKeyRefusedUnknownChannelKey);
          keysOk = false;
        }
      }
      int number = 0;
      if (!numberNode) {
        Add(entry, numberField.key + " (" + numberField.name + ")", "the channel has no number", ChannelNumbers());
        continue;
      }
      if (!numberNode->IsScalar() || !ParseInt(numberNode->value, number) || number < 1 || number > kMaxChannels) {
        Add(*numberNode, numberField.key + " (" + numberField.name + ")", "not a channel number", ChannelNumbers(),
            kKeyRefusedChannelNumber);
        continue;
      }
      if (!numbers.insert(number).second) {
        Add(*numberNode, numberField.key + " (" + numberField.name + ")",
            "channel " + std::to_string(number) + " is given twice", {}, kKeyRefusedChannelTwice,
            {std::to_string(number)});
        continue;
      }
      // An entry with a bad key is skipped only after its number is recorded, so a later entry
      // with that number is still refused as given twice.
      if (!keysOk) continue;

      // The base's channel of that number, or a new channel's defaults.
      ChannelRecord c;
      std::string source;
      // Matched by ChNo, not by position, so the text's order need not follow the base.
      const auto* found = std::find_if(baseImage.Channels.begin(), baseImage.Channels.begin() + baseCount,
                                       [&](const ChannelRecord& r) { return r.ChNo == number; });
      if (found != baseImage.Channels.begin() + baseCount) {
        c = *found;
        source = "from channel " + std::to_string(number) + " of " + base_.name;
      } else {
        c = NewChannelRecord(number, "");
        source = "a new channel's default";
      }
      const Holder h{nullptr, nullptr, &c};
      std::set<const Field*> set;
      for (const Field* f : ChannelTextFields()) {
        const auto it = given.find(f->key);
        if (it == given.end()) continue;
        FieldError error;
        if (FieldReader(*f, band_, english_).Read(*it->second, h, error)) set.insert(f);
        else
          Add(*error.at, ChannelFieldName(number, *f), error.message, AcceptedOf(*f, band_, english_),
              error.reasonKey, error.reasonArgs);
      }
      const Field& rx = fields::Get("RxFre");
      // A new channel must be given a receive frequency that reads; a channel from the base keeps
      // its own.
      if (!set.count(&rx) && found == baseImage.Channels.begin() + baseCount) {
        Add(entry, ChannelFieldName(number, rx), "a new channel needs its receive frequency",
            AcceptedOf(rx, band_, english_));
        continue;
      }
      // Derived as the pages derive them: the step kinds from the frequencies,
      // the busy lock that needs a receiving tone.
      const Field& rxStep = fields::Get("RxStep");
      const Field& txStep = fields::Get("TxStep");
      // Step kinds not given are derived from the channel's frequencies as they now stand, so a
      // given frequency brings its step kind with it.
      if (!set.count(&rxStep) || !set.count(&txStep)) {
        const StepKinds steps = StepKindsOf(c, FreContext{band_, nullptr});
        if (!set.count(&rxStep)) c.RxStep = steps.rx;
        if (!set.count(&txStep)) c.TxStep = steps.tx;
      }
      const Field& busyLock = fields::Get("BusyLock");
      std::map<const Field*, std::string> ruled{{&rxStep, "derived from the frequency"},
                                                {&txStep, "derived from the transmit frequency"}};
      // The busy lock rule runs only when the busy lock was not given; a given busy lock 2 without
      // a receiving tone is kept.
      if (!set.count(&busyLock)) {
        const Integer before = c.BusyLock;
        NormaliseBusyLock(c);
        if (c.BusyLock != before) ruled[&busyLock] = "derived: busy lock 2 needs a receiving tone";
      }
      // Each field not given is reported with its value and reason: the rule that set it, else the
      // base channel or the new channel's defaults.
      for (const Field* f : ChannelTextFields()) {
        if (set.count(f)) continue;
        const auto r = ruled.find(f);
        Derive("CH " + std::to_string(number) + " " + f->key, ValueOf(*f, h, band_, english_).Yaml(),
               r != ruled.end() ? r->second : source);
      }
      records.push_back(c);
    }
    // Any problem anywhere in the text leaves the base's channels untouched.
    if (!result_.problems.empty()) return;
    // The live channels in the text's order; the entries after them stay as
    // the base holds them (nothing reads them).
    image.ChannelCount = static_cast<Integer>(records.size());
    std::copy(records.begin(), records.end(), image.Channels.begin());
  }

  const ImportBase& base_;
  const TextSource& english_;
  BandLimits band_;
  ImportResult result_;
};

}  // namespace

ImportResult ImportText(std::string_view text, const ImportBase& base, const TextSource& english) {
  return Importer(base, english).Run(text);
}

ImportBase IntoBase(const Config& existing, std::string name) {
  ImportBase base;
  base.model = ModelText(existing.image);
  base.band = existing.image.Model.BandCode;
  base.name = std::move(name);
  // The configuration is captured by copy. The model and band passed to load are ignored; Run then
  // writes the model and band the text gives over the copy.
  base.load = [existing](const std::string&, int, Config& out, std::string&) {
    out = existing;
    return true;
  };
  return base;
}

ImportBase NewFileBase(std::string programFolder, const Ui& ui) {
  ImportBase base;
  base.model = kInitialModel;
  base.band = BandCode(kInitialBand);
  base.name = "the default data";
  base.load = [folder = std::move(programFolder), &ui](const std::string& model, int band, Config& out,
                                                        std::string&) {
    Document doc;
    doc.working.FormatTag = kOwnVersion;
    doc.modelName = model;
    doc.SetBandCode(band);
    NewDocument(doc, folder, /*initialise=*/true, CalendarDate{}, ui);
    RefreshModelRecord(doc);
    out.image = doc.working;
    out.side = doc.workingSide;
    return true;
  };
  return base;
}

}  // namespace tq::config
