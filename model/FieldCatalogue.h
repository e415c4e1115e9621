#pragma once
// The field catalogue: every field of the document described once. One entry
// per channel field and per radio-wide setting (every DTMF code, message
// line, key, scan and alert element), and the few document fields around
// them (format tag, FM presets, test pairs, model), each holding:
//   - its name as `tq318 show`, `set` and `verify` spell it, and the key the
//     text form of a configuration uses;
//   - where it lives in the document and at which offset the data file keeps it;
//   - where and how it lives in radio memory (a bit field, a byte, or a named
//     codec of MemoryImage.h);
//   - the values it may hold: the items its page offers, each with its stored
//     value and its text (language keys, so both languages follow);
//   - the page and control that edit it, and its caption.
// The data file, radio memory, the write check, the feature pages, the
// command-line tool and the report all walk these entries; adding a field is
// adding one entry here (FieldCatalogue.cpp).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/MemoryMap.h"
#include "model/RadioImage.h"
#include "model/Ui.h"

namespace tq::fields {

// --- Texts ---

// A part of a text: a language text by key, or literal characters.
struct Piece {
  int key = 0;
  std::string literal;
};

// A text built from pieces joined without blanks ("P" "1" " + " "P" "2").
struct TextForm {
  std::vector<Piece> pieces;

  std::string Render(const TextSource& texts) const;
  bool Empty() const { return pieces.empty(); }
};
TextForm Key(int key);
TextForm Literal(std::string text);

// --- Values ---

// One item a control offers: the value stored when it is picked, and its text.
struct Item {
  int value = 0;
  TextForm text;
};

enum class ValueKind {
  None,   // a key or a mark of the document, no value of its own (ChNo, Reserved)
  List,   // a list of items (a pick list, a number without a control)
  Check,  // 0 or 1
  Text,   // typed text: a code, an identity, a message line, a frequency
};

// The values a field may hold, derived from what its page offers.
struct Values {
  ValueKind kind = ValueKind::None;
  std::vector<Item> items;  // List and Check: in the order the control offers them
  // Values accepted although no item stands for them: the value of a cleared
  // record (shown as the first item), or "none" of a list built from the
  // document (a priority group while there are no channels).
  std::vector<int> extra;
  // How a stored value finds its item: the item holding exactly that value,
  // else none (and the page shows its first item); or the nearest step (a
  // time-out timer of 100 shows 105).
  bool nearest = false;
  // Text: the longest text, the shortest, and the characters allowed (empty: any).
  int maxLength = 0;
  int minLength = 0;
  std::string characters;

  bool Accepts(int value) const;
  // The position of the item of a stored value, or -1 when none stands for it.
  int PositionOf(int value) const;
  // The value of the item at a position (the position itself when out of range).
  int ValueAt(int position) const;
  // The items' texts in the control's order.
  std::vector<std::string> Texts(const TextSource& texts) const;
  // The text of the item of a value; empty when no item stands for it.
  std::string TextOf(int value, const TextSource& texts) const;
  // The value whose item has that text.
  std::optional<int> ValueOf(std::string_view text, const TextSource& texts) const;
  // The smallest and largest value accepted.
  int Min() const;
  int Max() const;
};

// --- Radio memory ---

struct Field;
struct MemoryAccess;  // MemoryImage.h

// A named conversion between a field and its radio bytes, both directions
// side by side, so neither can be added without the other.
struct Codec {
  const char* name;
  void (*pack)(const Field& field, MemoryAccess& memory);
  void (*unpack)(const Field& field, MemoryAccess& memory);
};

enum class MemoryKind {
  None,            // not in radio memory
  Bits,            // a bit field (masked to its width)
  Byte,            // a whole byte: the value's low eight bits
  ByteReadBits,    // written as a whole byte, read back from a bit field
  BitsReadAtMost,  // a bit field, read back no higher than `limit`
  Tone,            // a tone byte at `address` and its polarity flag `bits`
  Codec,           // a named codec
};

// Where a field lives in radio memory. Channel fields give the byte inside
// the channel slot; every other field a radio address.
struct MemoryPlace {
  MemoryKind kind = MemoryKind::None;
  mem::BitField bits{0, 0, 0};
  int address = 0;
  int limit = 0;
  const Codec* codec = nullptr;
};

// --- The document ---

enum class Scope { Channel, Image, Side };

// How the data file keeps the value: Integer (16-bit), Byte, Text(textSize)
// or a DTMF code (a length Integer followed by Text(16)).
enum class Storage { Integer, Byte, Text, Code };

// The records a field is read from or written to. Channel fields use
// `channel`; the others `image` or `side`.
struct Holder {
  RadioImage* image = nullptr;
  SideRecord* side = nullptr;
  ChannelRecord* channel = nullptr;
};

struct Access {
  int (*number)(const Holder& h, int index) = nullptr;
  void (*setNumber)(const Holder& h, int index, int value) = nullptr;
  std::string (*text)(const Holder& h, int index) = nullptr;  // every stored character
  void (*setText)(const Holder& h, int index, std::string_view value) = nullptr;
};

// The control that edits a field: the page's window name and the control's name.
struct Control {
  std::string window;
  std::string name;
  bool Empty() const { return window.empty(); }
};

enum Flag : unsigned {
  kNoFlags = 0,
  kChannelKey = 1u << 0,    // ChNo: the key channels are found by
  kPackingMark = 1u << 1,   // Reserved: set while packing, no edit changes it
  kChannelCount = 1u << 2,  // ChannelCount: the channels follow it
  kNotEdited = 1u << 3,     // no page or command edits it: not a change of the document
};

struct Field {
  std::string name;        // "TxPower", "Settings.Features.TotTime", "SideRecord.Flag"
  std::string key;         // the text configuration's key ("power"; a setting: its name)
  Scope scope = Scope::Image;
  int index = 0;           // the element of an array (CodeTable[k], Scan[ScanMode], ...)
  Storage storage = Storage::Integer;
  int textSize = 0;        // Text(n)
  std::size_t fileOffset = 0;  // in the data file: in the channel record, the image or the side record
  Access access;
  MemoryPlace memory;
  Values values;
  Control control;
  TextForm caption;        // the label of its control
  int item = 0;            // channel fields: the item number the table and editor set it by
  int printRow = 0;        // its row in the printed report where that has an order of its own (from 1)
  std::string countedBy;   // a text of which only the first n characters count, n held by that field
  unsigned flags = kNoFlags;

  bool Has(Flag f) const { return (flags & f) != 0; }
  bool InMemory() const { return memory.kind != MemoryKind::None; }
  // A value the radio keeps as the document does (not the channel number,
  // which is the slot, nor the packing mark): what `verify` compares.
  bool HeldByRadio() const { return InMemory() && !Has(kChannelKey) && !Has(kPackingMark); }

  // The value of a number field (Integer, Byte, a code's length).
  int Number(const ChannelRecord& channel) const;
  int Number(const RadioImage& image, const SideRecord& side) const;
  void SetNumber(ChannelRecord& channel, int value) const;
  void SetNumber(RadioImage& image, SideRecord& side, int value) const;
  // Every stored character of a text field (a code's text).
  std::string Text(const ChannelRecord& channel) const;
  std::string Text(const RadioImage& image, const SideRecord& side) const;
  void SetText(ChannelRecord& channel, std::string_view value) const;
  void SetText(RadioImage& image, SideRecord& side, std::string_view value) const;

  // Through a holder (the memory codecs and the data file).
  int NumberIn(const Holder& h) const { return access.number(h, index); }
  void SetNumberIn(const Holder& h, int value) const { access.setNumber(h, index, value); }
  std::string TextIn(const Holder& h) const { return access.text(h, index); }
  void SetTextIn(const Holder& h, std::string_view value) const { access.setText(h, index, value); }
};

// Every field of a channel record, in record order.
const std::vector<Field>& ChannelFields();
// Every other field of the document, in the data file's order: the image
// without its channels, then the side record.
const std::vector<Field>& DocumentFields();

// A field by its name (channel fields by their record name), or null.
const Field* Find(std::string_view name);
// The field a page control edits, or null.
const Field* FindControl(std::string_view window, std::string_view control);
// The channel field set under a channel item number, or null (the text items).
const Field* ChannelItemField(int item);

// The field of a name, which must exist (a page's own fields).
const Field& Get(std::string_view name);

// --- The write check ---

// A value outside what its page offers: a channel field (channel 1..128) or
// a setting (channel 0), named as the catalogue names it.
struct RangeProblem {
  int channel = 0;
  std::string field;
  int value = 0;

  // "CH-5 TxPower = 4" or "Settings.Features.SquelchLevel = 12".
  std::string Describe() const;
};

// Every field of one channel outside its values, in record order.
std::vector<RangeProblem> ChannelRangeProblems(const ChannelRecord& channel);
// Every setting outside its values, in record order.
std::vector<RangeProblem> SettingRangeProblems(const RadioImage& image, const SideRecord& side);
// The first problem of the live channels that have a frequency (in list
// order), then of the settings. A write and `tq318 verify` refuse a document
// that has one.
std::optional<RangeProblem> FirstRangeProblem(const RadioImage& image, const SideRecord& side);

}  // namespace tq::fields
