/*
 * Builds, on first use, two tables of field descriptions: the channel record's fields, and the
 * rest of the image with the side record. It also offers lookups and a range check over them. Each
 * Field ties a name, scope, file offset and storage to four things: an Access of lambdas that read
 * or write its number or text through a Holder, a MemoryPlace for radio memory, the Values it may
 * take with their display texts, and the page control that edits it. A Holder points at either a
 * channel or an image with its side record, and one set of accessors serves reading and writing.
 * The write check walks the live channels that have a frequency, then the settings, and reports
 * the first value outside its list.
 */
#include "model/FieldCatalogue.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <type_traits>

#include "model/ChannelFrequency.h"
#include "model/ImageFile.h"
#include "model/MemoryImage.h"
#include "model/ModShowFreFun.h"
#include "model/WindowNames.h"

namespace tq::fields {

// --- Texts ---

std::string TextForm::Render(const TextSource& texts) const {
  std::string out;
  // A piece with a nonzero key is fetched from the language texts and a piece with key 0
  // contributes its literal, so key 0 cannot name a language text here.
  for (const Piece& p : pieces) out += p.key != 0 ? texts.Text(p.key) : p.literal;
  return out;
}

TextForm Key(int key) { return TextForm{{Piece{key, {}}}}; }
TextForm Literal(std::string text) { return TextForm{{Piece{0, std::move(text)}}}; }

// --- Values ---

bool Values::Accepts(int value) const {
  // Only lists and checks restrict numbers; any other kind accepts every value. Values kept in
  // extra are accepted though no item shows them.
  if (kind != ValueKind::List && kind != ValueKind::Check) return true;
  if (std::find(extra.begin(), extra.end(), value) != extra.end()) return true;
  return std::any_of(items.begin(), items.end(), [&](const Item& i) { return i.value == value; });
}

int Values::PositionOf(int value) const {
  if (items.empty()) return -1;
  // Nearest lookup takes the spacing of the first two items and assumes even steps. For TotTime
  // (0, 15, ... 240) a value of 37 gives 37 / 15 = 2.47, rounded to 2, the 30 s item. A value of
  // 250 gives 16.67, rounded to 17, which is past the 17 items, so -1.
  if (nearest && items.size() > 1) {
    const int step = items[1].value - items[0].value;
    const long position = std::lround((value - items[0].value) / static_cast<double>(step));
    return position >= 0 && position < static_cast<long>(items.size()) ? static_cast<int>(position) : -1;
  }
  // Otherwise an exact match is needed, so a value accepted only through extra has no position.
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i].value == value) return static_cast<int>(i);
  return -1;
}

int Values::ValueAt(int position) const {
  // A position outside the items comes back unchanged, so -1 stays -1.
  return position >= 0 && position < static_cast<int>(items.size()) ? items[static_cast<std::size_t>(position)].value
                                                                     : position;
}

// The texts come in item order, so index n of the result is position n of PositionOf and ValueAt.
std::vector<std::string> Values::Texts(const TextSource& texts) const {
  std::vector<std::string> out;
  out.reserve(items.size());
  for (const Item& i : items) out.push_back(i.text.Render(texts));
  return out;
}

std::string Values::TextOf(int value, const TextSource& texts) const {
  // An empty text comes back for a value with no item, including a value that is accepted only
  // through extra.
  for (const Item& i : items)
    if (i.value == value) return i.text.Render(texts);
  return {};
}

std::optional<int> Values::ValueOf(std::string_view text, const TextSource& texts) const {
  // Each item's text is rendered and compared in order, so with two equal texts the first item
  // wins. A text that matches none gives nullopt.
  for (const Item& i : items)
    if (i.text.Render(texts) == text) return i.value;
  return std::nullopt;
}

int Values::Min() const {
  // Min and Max take both the items and the extra values, and give 0 when there are neither. For
  // VoiceVolume, Also(Steps(1, 5), 0) gives Min 0 and Max 5.
  int v = items.empty() ? 0 : items.front().value;
  for (const Item& i : items) v = std::min(v, i.value);
  for (int e : extra) v = std::min(v, e);
  return v;
}

int Values::Max() const {
  int v = items.empty() ? 0 : items.front().value;
  for (const Item& i : items) v = std::max(v, i.value);
  for (int e : extra) v = std::max(v, e);
  return v;
}

// --- Reading and writing a field ---

namespace {

// The const records are cast to non-const so that reads can reuse the Holder type of the writers.
// Only image and side are set; the channel pointer is null.
Holder Mutable(const RadioImage& image, const SideRecord& side) {
  // Reading never writes; the holder serves both directions.
  return Holder{const_cast<RadioImage*>(&image), const_cast<SideRecord*>(&side), nullptr};
}
// Only the channel pointer is set, so only accessors of channel scope find their record in this
// holder.
Holder Mutable(const ChannelRecord& channel) { return Holder{nullptr, nullptr, const_cast<ChannelRecord*>(&channel)}; }

}  // namespace

// Each public reader or writer wraps its record in a Holder and hands it to the matching In
// method, together with the field's access.
int Field::Number(const ChannelRecord& channel) const { return NumberIn(Mutable(channel)); }
int Field::Number(const RadioImage& image, const SideRecord& side) const { return NumberIn(Mutable(image, side)); }
void Field::SetNumber(ChannelRecord& channel, int value) const { SetNumberIn(Holder{nullptr, nullptr, &channel}, value); }
void Field::SetNumber(RadioImage& image, SideRecord& side, int value) const {
  SetNumberIn(Holder{&image, &side, nullptr}, value);
}
std::string Field::Text(const ChannelRecord& channel) const { return TextIn(Mutable(channel)); }
std::string Field::Text(const RadioImage& image, const SideRecord& side) const { return TextIn(Mutable(image, side)); }
void Field::SetText(ChannelRecord& channel, std::string_view value) const {
  SetTextIn(Holder{nullptr, nullptr, &channel}, value);
}
void Field::SetText(RadioImage& image, SideRecord& side, std::string_view value) const {
  SetTextIn(Holder{&image, &side, nullptr}, value);
}

// --- The entries ---

namespace {

using mem::BitField;

// Turns an int element or offset into the size_t that the std::array subscripts and offset sums
// need.
std::size_t U(int i) { return static_cast<std::size_t>(i); }

// Accessors: a number or a text of the record a holder points at. `i` is the
// field's array element.
#define TQ_NUMBER(owner, expr)                                                               \
  Access {                                                                                   \
    [](const Holder& h, int i) -> int { (void)i; return static_cast<int>(h.owner->expr); },  \
        [](const Holder& h, int i, int v) {                                                  \
          (void)i;                                                                           \
          auto& f = h.owner->expr;                                                           \
          f = static_cast<std::remove_reference_t<decltype(f)>>(v);                          \
        },                                                                                   \
        nullptr, nullptr                                                                     \
  }
// A text field fills only the two text slots. Its number slots stay null, so it has no number
// reading of its own.
#define TQ_TEXT(owner, expr)                                                                   \
  Access {                                                                                     \
    nullptr, nullptr, [](const Holder& h, int i) -> std::string { (void)i; return h.owner->expr.Raw(); }, \
        [](const Holder& h, int i, std::string_view v) { (void)i; h.owner->expr = v; }         \
  }
// A DTMF code: its length as the number, its characters as the text.
#define TQ_CODE(expr)                                                                          \
  Access {                                                                                     \
    [](const Holder& h, int i) -> int { (void)i; return h.image->expr.Length; },               \
        [](const Holder& h, int i, int v) { (void)i; h.image->expr.Length = static_cast<Integer>(v); }, \
        [](const Holder& h, int i) -> std::string { (void)i; return h.image->expr.Code.Raw(); }, \
        [](const Holder& h, int i, std::string_view v) { (void)i; h.image->expr.Code = v; }    \
  }

// --- Where in radio memory ---

MemoryPlace Bits(BitField bits) { return {MemoryKind::Bits, bits, bits.byte, 0, nullptr}; }
// A whole byte, described as eight bits from bit 0 of that address.
MemoryPlace Byte(int address) { return {MemoryKind::Byte, {address, 0, 8}, address, 0, nullptr}; }
// Written as the whole byte at address; only the bits in read are taken when the value is read
// back.
MemoryPlace ByteReadBits(int address, BitField read) { return {MemoryKind::ByteReadBits, read, address, 0, nullptr}; }
// The limit travels with the bits for the read-back, as VoxDelay uses it with kVoxDelayMaxRead.
MemoryPlace BitsAtMost(BitField bits, int limit) { return {MemoryKind::BitsReadAtMost, bits, bits.byte, limit, nullptr}; }
// The tone byte at address, plus the flag bits that go with it.
MemoryPlace ToneAt(int address, BitField flag) { return {MemoryKind::Tone, flag, address, 0, nullptr}; }
// The conversion is left to the codec; the address defaults to 0.
MemoryPlace Coded(const Codec& codec, int address = 0) { return {MemoryKind::Codec, {address, 0, 8}, address, 0, &codec}; }

// --- Values ---

// How a list shows its numbers: shown = (value x mul + add) in units of
// 10^-decimals, followed by suffix.
struct Shown {
  int mul = 1;
  int add = 0;
  // The digits after the point; with 0 the number is printed whole.
  int decimals = 0;
  std::string suffix;
};

std::string NumberText(int value, const Shown& s) {
  // kDtmfTime multiplies by 50, so a DtmfSpeed of 4 shows as "200".
  const int units = value * s.mul + s.add;
  if (s.decimals == 0) return std::to_string(units) + s.suffix;
  int scale = 1;
  // Shown{5, 5, 1} for VoxDelay: a value of 3 gives units 20 and scale 10, so the text is "2.0"; a
  // value of 0 gives units 5, so "0.5".
  for (int d = 0; d < s.decimals; ++d) scale *= 10;
  std::string fraction = std::to_string(units % scale);
  // Left-pads the fraction to the number of decimals: with two decimals, units 105 give fraction
  // "5", which becomes "05", so "1.05".
  fraction.insert(0, static_cast<std::size_t>(s.decimals) - fraction.size(), '0');
  return std::to_string(units / scale) + "." + fraction + s.suffix;
}

// Values first, first + step, ... last, each shown as a number.
Values Steps(int first, int last, int step = 1, const Shown& shown = {}) {
  Values v;
  v.kind = ValueKind::List;
  // A last value that the steps do not reach exactly is left out: Steps(0, 9, 2) ends at 8, and
  // Steps(0, 240, 15) gives 17 items.
  for (int value = first; value <= last; value += step) v.items.push_back({value, Literal(NumberText(value, shown))});
  return v;
}
// The first item shown as a language text ("Off") instead of its number.
Values First(int key, Values v) {
  // Needs at least one item, since front() is used. Only the text changes; the value stays, so
  // "Off" still stands for the first value (0 in every use here).
  v.items.front().text = Key(key);
  return v;
}
// Exactly these values, each shown as a number.
Values Only(std::initializer_list<int> values, const Shown& shown = {}) {
  Values v;
  v.kind = ValueKind::List;
  // StarHashTime's Only({0, 2, 10, 20}, kDtmfTime) shows "0", "100", "500" and "1000".
  for (int value : values) v.items.push_back({value, Literal(NumberText(value, shown))});
  return v;
}
// Items 0, 1, ... with these texts.
Values Texts(std::vector<TextForm> texts) {
  Values v;
  v.kind = ValueKind::List;
  // Each item's value equals its position, so PositionOf and ValueAt agree for these lists.
  for (std::size_t i = 0; i < texts.size(); ++i) v.items.push_back({static_cast<int>(i), std::move(texts[i])});
  return v;
}
Values Keys(std::initializer_list<int> keys) {
  // Key n of the list becomes item n.
  std::vector<TextForm> texts;
  for (int k : keys) texts.push_back(Key(k));
  return Texts(std::move(texts));
}
// Also accepted without an item: a cleared record's value, or "none".
Values Also(Values v, int value) {
  // An extra value widens Accepts, Min and Max, but it has no text, position or item.
  v.extra.push_back(value);
  return v;
}
Values Nearest(Values v) {
  // Marks the list for rounded lookup in PositionOf. Rounding is only sound when the items are
  // evenly spaced.
  v.nearest = true;
  return v;
}

constexpr int kKeyOff = 16040, kKeyOn = 16041;  // the off and on texts of a check (section "Option")
Values Check() {
  Values v;
  // Items 0 and 1 only, and Accepts is exact for a check, so a stored 2 is a range problem.
  v.kind = ValueKind::Check;
  v.items = {{0, Key(kKeyOff)}, {1, Key(kKeyOn)}};
  return v;
}

Values TextValues(int maxLength, int minLength = 0, std::string characters = {}) {
  // Text bounds and allowed characters are only stored here. Accepts passes any number for a text
  // kind, so the write check never uses them.
  Values v;
  v.kind = ValueKind::Text;
  v.maxLength = maxLength;
  v.minLength = minLength;
  v.characters = std::move(characters);
  return v;
}

// The tone list: off, 50 CTCSS tones, 116 DCS codes normal and inverted.
constexpr int kKeyToneOff = 15030;
Values Tones() {
  Values v;
  v.kind = ValueKind::List;
  // Item i is tone index i: index 0 shows the off text, and every other index shows its ToneText,
  // kToneCount items in all.
  for (int i = 0; i < kToneCount; ++i) v.items.push_back({i, i == 0 ? Key(kKeyToneOff) : Literal(ToneText(i))});
  return v;
}

// A DTMF group-call code memory 1..16; 0 is none.
Values CodeMemories(int noneKey) { return First(noneKey, Steps(0, kDtmfCodeTableSize - 1)); }

// The key-function table: entry f is the text of key 25040 + f.
constexpr int kKeyFunctionBase = 25040, kFunctionCount = 23;
Values KeyFunctions() {
  std::vector<TextForm> texts;
  // Items 0..22 carry function numbers, and item f shows the text of key 25040 + f.
  for (int f = 0; f < kFunctionCount; ++f) texts.push_back(Key(kKeyFunctionBase + f));
  return Texts(std::move(texts));
}

// Texts joined from pieces: language keys and literal characters.
TextForm Join(std::initializer_list<Piece> pieces) { return TextForm{std::vector<Piece>(pieces)}; }
// A language-key piece of a joined text.
Piece K(int key) { return Piece{key, {}}; }
// A literal piece; key 0 marks it as literal for Render.
Piece L(std::string text) { return Piece{0, std::move(text)}; }

// The scan page: "P" is the priority-channel caption.
constexpr int kKeyPriority = 26002;
Values PriorityModes() {
  // Items 0..3: the 26030 text, P1, P2 and P1 + P2, where P is the 26002 caption, rendered when
  // shown.
  return Texts({Key(26030), Join({K(kKeyPriority), L("1")}), Join({K(kKeyPriority), L("2")}),
                Join({K(kKeyPriority), L("1"), L(" + "), K(kKeyPriority), L("2")})});
}
// The revert master list; the page offers the entries its priority mode allows.
Values RevertChoices() {
  // Eight entries, values 0..7, in this fixed order; the stored value is the place in this list.
  const Piece p = K(kKeyPriority), talkback = K(26033), plus = L(" + ");
  return Texts({Key(26032), Join({K(26032), plus, talkback}), Join({p, L("1")}), Join({p, L("2")}), Key(26034),
                Key(26035), Join({p, L("1"), plus, talkback}), Join({p, L("2"), plus, talkback})});
}

// kTenths shows 15 as "1.5".
const Shown kTenths{1, 0, 1, {}};       // "0.5" for 5
const Shown kDtmfTime{50, 0, 0, {}};    // milliseconds of 50 ms units
// Whole seconds with a suffix: 16 shows as "16s".
const Shown kSeconds{1, 0, 0, "s"};

// --- Building entries ---

Field Entry(std::string name, Scope scope, Storage storage, std::size_t fileOffset, Access access) {
  // Sets only the file side: name, scope, storage, offset and accessors. Make, Text and later
  // assignments add the rest.
  Field f;
  f.name = std::move(name);
  f.scope = scope;
  f.storage = storage;
  f.fileOffset = fileOffset;
  f.access = access;
  return f;
}

// The window and control that edit a field, and the caption shown for it. An empty Edit gives the
// field no editing control.
struct Edit {
  std::string window;
  std::string control;
  TextForm caption;
};

// Returns a copy with key, memory place, values, control and caption added; name, scope, offset
// and access stay as the entry had them.
Field Make(Field f, std::string key, MemoryPlace memory, Values values, Edit edit = {}) {
  f.key = std::move(key);
  f.memory = memory;
  f.values = std::move(values);
  f.control = Control{std::move(edit.window), std::move(edit.control)};
  f.caption = std::move(edit.caption);
  return f;
}

// Turns an entry into text storage of size characters, overriding the storage given to Entry.
Field Text(Field f, int size) {
  f.storage = Storage::Text;
  f.textSize = size;
  return f;
}

// Control names as the pages have them: Combo3, Check0.
std::string Combo(int k) { return "Combo" + std::to_string(k); }
std::string CheckName(int k) { return "Check" + std::to_string(k); }

// --- Channel fields ---

std::vector<Field> BuildChannelFields() {
  namespace ch = file::ch;
  using namespace mem;
  const std::string editor = kWindowChannelEditor;
  // Every channel entry has Channel scope and Integer storage unless told otherwise.
  auto channel = [](std::string name, std::size_t at, Access a, Storage s = Storage::Integer) {
    return Entry(std::move(name), Scope::Channel, s, at, a);
  };
  // list and check give the editor's ComboK or CheckK control, captioned by a language key.
  auto list = [&](int k, int caption) { return Edit{editor, Combo(k), Key(caption)}; };
  auto check = [&](int k, int caption) { return Edit{editor, CheckName(k), Key(caption)}; };
  // The channel column the field is shown in; ChannelItemField searches by this number.
  auto item = [](Field f, int number) {
    f.item = number;
    return f;
  };
  // The editor's call lists are captioned "Call 1" and "Call 2".
  auto call = [&](int k, const char* n) { return Edit{editor, Combo(k), Join({K(15013), L(std::string(" ") + n)})}; };

  std::vector<Field> v;
  // Encoded into the radio by the slot-number codec. kChannelKey marks it as the channel's key.
  Field chNo = Make(channel("ChNo", ch::ChNo, TQ_NUMBER(channel, ChNo)), "number", Coded(codec::kSlotNumber), {});
  chNo.flags = kChannelKey;
  v.push_back(chNo);
  // Has no key of its own; kPackingMark flags it for packing.
  Field reserved = Make(channel("Reserved", ch::Reserved, TQ_NUMBER(channel, Reserved)), "", Coded(codec::kUsedSlot), {});
  reserved.flags = kPackingMark;
  v.push_back(reserved);
  // Eight characters in the file, written by the receive-frequency codec at the slot's RxFre
  // place.
  v.push_back(item(Make(Text(channel("RxFre", ch::RxFre, TQ_TEXT(channel, RxFre)), 8), "rx",
                        Coded(codec::kRxFrequency, kSlotRxFre), TextValues(8), {editor, "txtRx", Key(15002)}),
                   kItemRxFre));
  // Byte storage with values 0..2 and no editor control.
  v.push_back(Make(channel("OffSetDir", ch::OffSetDir, TQ_NUMBER(channel, OffSetDir), Storage::Byte), "direction",
                   Coded(codec::kOffsetDirection, kSlotOffSetDir), Steps(0, 2)));
  // Held in the file as OffSet, seven characters, but written to radio memory by the
  // transmit-frequency codec at the slot's TxFre place.
  v.push_back(item(Make(Text(channel("OffSet", ch::OffSet, TQ_TEXT(channel, OffSet)), 7), "offset",
                        Coded(codec::kTxFrequency, kSlotTxFre), TextValues(7), {editor, "txtTx", Key(15003)}),
                   kItemTxColumn));
  // The tone index list and the flag bits marking the receiving tone.
  v.push_back(item(Make(channel("RxTone", ch::RxTone, TQ_NUMBER(channel, RxTone)), "decode",
                        ToneAt(kSlotRxTone, kRxToneFlag), Tones(), list(0, 15005)),
                   kItemRxTone));
  v.push_back(item(Make(channel("TxTone", ch::TxTone, TQ_NUMBER(channel, TxTone)), "encode",
                        ToneAt(kSlotTxTone, kTxToneFlag), Tones(), list(1, 15006)),
                   kItemTxTone));
  // The step kinds are set by snapping (0 = 5 kHz, 1 = 6.25 kHz, 2 = 8.33 kHz)
  // and read back from the radio's two bits.
  v.push_back(Make(channel("RxStep", ch::RxStep, TQ_NUMBER(channel, RxStep)), "rx-step", Bits(kRxStep), Steps(0, 3)));
  // Steps(0, 3) also accepts 3, though snapping sets only 0..2.
  v.push_back(Make(channel("TxStep", ch::TxStep, TQ_NUMBER(channel, TxStep)), "tx-step", Bits(kTxStep), Steps(0, 3)));
  // Checks are stored as 0 or 1 in their bits, with the off and on texts.
  v.push_back(item(Make(channel("TxInhibit", ch::TxInhibit, TQ_NUMBER(channel, TxInhibit)), "tx-inhibit",
                        Bits(kTxInhibit), Check(), check(2, 15016)),
                   kItemTxInhibit));
  v.push_back(item(Make(channel("RevTalkSel", ch::RevTalkSel, TQ_NUMBER(channel, RevTalkSel)), "rev-talk",
                        Bits(kRevTalkSel), Keys({15034, 15035}), list(7, 15012)),
                   kItemRevTalkSel));
  v.push_back(item(Make(channel("Scramble", ch::Scramble, TQ_NUMBER(channel, Scramble)), "scramble",
                        Bits(kScramble), Check(), check(1, 15015)),
                   kItemScramble));
  // Four choices; the editor offers the first two or three (the third only
  // with a receiving tone), batch channel settings all four.
  v.push_back(item(Make(channel("BusyLock", ch::BusyLock, TQ_NUMBER(channel, BusyLock)), "busy-lock",
                        Bits(kBusyLock), Keys({15030, 15031, 15032, 15033}), list(6, 15011)),
                   kItemBusyLock));
  // Check3 of the editor, captioned by key 15017.
  v.push_back(item(Make(channel("TalkAround", ch::TalkAround, TQ_NUMBER(channel, TalkAround)), "talkaround",
                        Bits(kTalkAround), Check(), check(3, 15017)),
                   kItemTalkAround));
  v.push_back(item(Make(channel("SignalRelation", ch::SignalRelation, TQ_NUMBER(channel, SignalRelation)), "relation",
                        Bits(kSignalRelation), Keys({15050, 15051}), list(9, 15022)),
                   kItemSignalRelation));
  v.push_back(item(Make(channel("Whisper", ch::Whisper, TQ_NUMBER(channel, Whisper)), "whisper", Bits(kWhisper),
                        Check(), check(5, 15019)),
                   kItemWhisper));
  // Four items: none (15030) and keys 15037..15039.
  v.push_back(item(Make(channel("PttId", ch::PttId, TQ_NUMBER(channel, PttId)), "ptt-id", Bits(kPttId),
                        Keys({15030, 15037, 15038, 15039}), list(4, 15009)),
                   kItemPttId));
  // Three spacing items, values 0..2.
  v.push_back(item(Make(channel("ChSpace", ch::ChSpace, TQ_NUMBER(channel, ChSpace)), "spacing", Bits(kChSpace),
                        Keys({15040, 15041, 15042}), list(5, 15010)),
                   kItemChSpace));
  v.push_back(item(Make(channel("OptSignal", ch::OptSignal, TQ_NUMBER(channel, OptSignal)), "signalling",
                        Bits(kOptSignal), Keys({15030, 15043}), list(3, 15008)),
                   kItemOptSignal));
  v.push_back(item(Make(channel("Compander", ch::Compander, TQ_NUMBER(channel, Compander)), "compander",
                        Bits(kCompander), Check(), check(6, 15020)),
                   kItemCompander));
  v.push_back(item(Make(channel("Reverse", ch::Reverse, TQ_NUMBER(channel, Reverse)), "reverse", Bits(kReverse),
                        Check(), check(4, 15018)),
                   kItemReverse));
  // Three power items, values 0..2.
  v.push_back(item(Make(channel("TxPower", ch::TxPower, TQ_NUMBER(channel, TxPower)), "power", Bits(kTxPower),
                        Keys({15044, 15045, 15046}), list(2, 15007)),
                   kItemTxPower));
  // The editor offers the code memories that hold a code.
  v.push_back(item(Make(channel("AutoDial1", ch::AutoDial1, TQ_NUMBER(channel, AutoDial1)), "call1",
                        Byte(kSlotAutoDial1), CodeMemories(14013), call(8, "1")),
                   kItemAutoDial1));
  // Call 2 is edited in Combo10; Call 1 is in Combo8.
  v.push_back(item(Make(channel("AutoDial2", ch::AutoDial2, TQ_NUMBER(channel, AutoDial2)), "call2",
                        Byte(kSlotAutoDial2), CodeMemories(14013), call(10, "2")),
                   kItemAutoDial2));
  // Kept apart from the slot, in a bitmap written by the scan-skip codec.
  v.push_back(item(Make(channel("ScanSkip", ch::ScanSkip, TQ_NUMBER(channel, ScanSkip)), "scan-skip",
                        Coded(codec::kScanSkipBit, kScanSkipBitmap), Check(), check(0, 15014)),
                   kItemScanSkip));
  return v;
}

// --- The image without its channels, and the side record ---

std::vector<Field> BuildDocumentFields() {
  using namespace mem;
  namespace st = file::set;
  std::vector<Field> v;
  // Every image entry has Image scope and Integer storage unless told otherwise.
  auto image = [](std::string name, std::size_t at, Access a, Storage s = Storage::Integer) {
    return Entry(std::move(name), Scope::Image, s, at, a);
  };
  auto add = [&](Field f) { v.push_back(std::move(f)); };
  // A setting's key in the text form is its full dotted name, such as "Settings.Features.TotTime".
  auto setting = [](Field f) {
    f.key = f.name;  // a setting is its own key in the text form
    return f;
  };

  // The four-character format tag is flagged kNotEdited, so no page edits it.
  Field tag = Text(image("FormatTag", file::kFormatTag, TQ_TEXT(image, FormatTag)), 4);
  tag.flags = kNotEdited;
  add(tag);
  // Flagged kChannelCount; the image's count of live channels.
  Field count = image("ChannelCount", file::kChannelCount, TQ_NUMBER(image, ChannelCount));
  count.flags = kChannelCount;
  add(count);

  // FM presets: document data without a page, not in radio memory.
  for (int i = 0; i < kFmPresetCount; ++i) {
    const std::string name = "FmPresets[" + std::to_string(i) + "].";
    const std::size_t at = file::kFmPresets + file::kFmPresetSize * U(i);
    // Inside the accessor lambdas `i` is their own parameter, not the loop counter, so the preset
    // is picked by the index passed at call time; that is why index is set to i.
    Field blank = image(name + "Blank", at + file::fm::Blank, TQ_NUMBER(image, FmPresets[U(i)].Blank));
    Field fre = Text(image(name + "Frequency", at + file::fm::Frequency, TQ_TEXT(image, FmPresets[U(i)].Frequency)), 8);
    for (Field* f : {&blank, &fre}) {
      f->index = i;
      f->flags = kNotEdited;
      add(*f);
    }
  }
  // Test pairs: transmit then receive frequency, eight BCD digits each.
  for (int i = 0; i < kTestPairCount; ++i) {
    const std::string name = "TestPairs[" + std::to_string(i) + "].";
    const std::size_t at = file::kTestPairs + file::kTestPairSize * U(i);
    // The pair's radio address. Transmit comes first as four BCD bytes (eight digits), so receive
    // is written at address + 4.
    const int address = kTestPairs + kTestPairSize * i;
    Field rx = Text(image(name + "RxFre", at + file::tp::RxFre, TQ_TEXT(image, TestPairs[U(i)].RxFre)), 8);
    Field tx = Text(image(name + "TxFre", at + file::tp::TxFre, TQ_TEXT(image, TestPairs[U(i)].TxFre)), 8);
    rx.index = tx.index = i;
    add(Make(rx, "", Coded(codec::kBcdFrequency, address + 4), TextValues(8)));
    add(Make(tx, "", Coded(codec::kBcdFrequency, address), TextValues(8)));
  }
  // Seven characters in the file, written by the model codec in kModelCodeSize characters.
  add(Make(Text(image("Model.ModelName", file::kModel + file::model::ModelName, TQ_TEXT(image, Model.ModelName)), 7),
           "", Coded(codec::kModelCode, kModelCode), TextValues(kModelCodeSize)));
  // No value list; written by the band codec.
  add(Make(image("Model.BandCode", file::kModel + file::model::BandCode, TQ_NUMBER(image, Model.BandCode)), "",
           Coded(codec::kBandCode, kBandCode), {}));

  // --- Optional features (page FrmOptional) ---
  const std::size_t features = file::kSettings + st::Features;
  // n: the field's place in the record; row: its row in the printed report.
  auto feature = [&](const char* name, int n, int row, Access a, MemoryPlace m, Values values, Edit edit) {
    // Feature n sits 2·n bytes into the features block, so TotTime (n = 12) is at features + 24.
    Field f = setting(Make(image(std::string("Settings.Features.") + name, features + 2 * U(n), a), "", m,
                           std::move(values), std::move(edit)));
    // The feature's row in the printed report, apart from its place in the record.
    f.printRow = row;
    add(f);
  };
  const std::string optional = kWindowOptional;
  // optList(k) is ComboK captioned by key 16001 + k, and optCheck(j) is CheckJ captioned by key
  // 16020 + j.
  auto optList = [&](int k) { return Edit{optional, Combo(k), Key(16001 + k)}; };
  auto optCheck = [&](int j) { return Edit{optional, CheckName(j), Key(16020 + j)}; };
  feature("SquelchLevel", 0, 1, TQ_NUMBER(image, Settings.Features.SquelchLevel), Bits(kSquelchLevel), Steps(0, 9),
          optList(0));
  feature("VoicePrompt", 1, 2, TQ_NUMBER(image, Settings.Features.VoicePrompt), Bits(kVoicePrompt),
          Keys({kKeyOff, 16042, 16043}), optList(1));
  // Volume 1..5, and 0 for a cleared record; it uses Combo11, captioned by key 16012.
  feature("VoiceVolume", 2, 3, TQ_NUMBER(image, Settings.Features.VoiceVolume), Bits(kVoiceVolume), Also(Steps(1, 5), 0),
          optList(11));
  feature("TailElimMode", 3, 4, TQ_NUMBER(image, Settings.Features.TailElimMode), Bits(kTailElimMode),
          Keys({16300, 16301, 16044, 16045}), optList(2));
  feature("BatterySave", 4, 5, TQ_NUMBER(image, Settings.Features.BatterySave), Bits(kBatterySave),
          Keys({kKeyOff, 16046, 16047, 16048}), optList(3));
  feature("VoxEnable", 5, 11, TQ_NUMBER(image, Settings.Features.VoxEnable), Bits(kVoxEnable), Check(), optCheck(0));
  feature("VoxTone", 6, 14, TQ_NUMBER(image, Settings.Features.VoxTone), Bits(kVoxTone), Check(), optCheck(1));
  feature("ChannelLock", 7, 15, TQ_NUMBER(image, Settings.Features.ChannelLock), Bits(kChannelLock), Check(), optCheck(2));
  feature("GroupSelect", 8, 16, TQ_NUMBER(image, Settings.Features.GroupSelect), Bits(kGroupSelect), Check(), optCheck(3));
  // Minutes 0..10, with 0 shown as the off text.
  feature("TotPreAlert", 9, 7, TQ_NUMBER(image, Settings.Features.TotPreAlert), Bits(kTotPreAlert),
          First(kKeyOff, Steps(0, 10)), optList(5));
  feature("WiredClone", 10, 17, TQ_NUMBER(image, Settings.Features.WiredClone), Bits(kWiredClone), Check(), optCheck(4));
  feature("NoSigTailElim", 11, 18, TQ_NUMBER(image, Settings.Features.NoSigTailElim), Bits(kNoSigTailElim), Check(),
          optCheck(5));
  // Seconds in steps of 15; a value between two steps shows the nearer.
  feature("TotTime", 12, 6, TQ_NUMBER(image, Settings.Features.TotTime), Byte(kTotTime),
          Nearest(First(kKeyOff, Steps(0, 240, 15))), optList(4));
  // Whole bytes: rekey 0..60, and reset 0..30 below.
  feature("TotRekey", 13, 8, TQ_NUMBER(image, Settings.Features.TotRekey), Byte(kTotRekey), Steps(0, 60), optList(6));
  feature("TotReset", 14, 9, TQ_NUMBER(image, Settings.Features.TotReset), Byte(kTotReset), Steps(0, 30), optList(7));
  // Levels 0..3, with 0 shown as off.
  feature("VoxLevel", 15, 12, TQ_NUMBER(image, Settings.Features.VoxLevel), Bits(kVoxLevel), First(kKeyOff, Steps(0, 3)),
          optList(8));
  // 0.5 s per step from 0.5 s; the radio gives back at most 3.
  feature("VoxDelay", 16, 13, TQ_NUMBER(image, Settings.Features.VoxDelay), BitsAtMost(kVoxDelay, kVoxDelayMaxRead),
          Steps(0, 9, 1, Shown{5, 5, 1, {}}), optList(9));
  // Groups 1..8, plus 0 for a cleared record.
  feature("ChannelGroup", 17, 10, TQ_NUMBER(image, Settings.Features.ChannelGroup), Byte(kChannelGroup),
          Also(Steps(1, 8), 0), optList(10));

  // --- DTMF (page FrmDTMF) ---
  const std::string dtmf = kWindowDtmf;
  // The DTMF block; its numeric fields sit at even offsets 0..16 from it.
  const std::size_t dtmfAt = file::kSettings + st::Dtmf;
  // Adds a setting of the DTMF block with its own offset, memory place, values and control.
  auto dtmfField = [&](const char* name, std::size_t at, Access a, MemoryPlace m, Values values, Edit edit) {
    add(setting(Make(image(std::string("Settings.Dtmf.") + name, at, a), "", m, std::move(values), std::move(edit))));
  };
  // dtmfList(k, caption) is ComboK of the DTMF page.
  auto dtmfList = [&](int k, int caption) { return Edit{dtmf, Combo(k), Key(caption)}; };
  // Times in 50 ms units, shown in milliseconds.
  dtmfField("DtmfSpeed", dtmfAt + 0, TQ_NUMBER(image, Settings.Dtmf.DtmfSpeed), Byte(kDtmfSpeed),
            Also(Steps(1, 10, 1, kDtmfTime), 0), dtmfList(0, 18005));
  // Values 0..20 in steps of 2 show 0..1000 ms in 100 ms steps.
  dtmfField("FirstDigitTime", dtmfAt + 2, TQ_NUMBER(image, Settings.Dtmf.FirstDigitTime), Byte(kFirstDigitTime),
            Steps(0, 20, 2, kDtmfTime), dtmfList(1, 18006));
  // Values 2..50 show "100".."2500"; 0 is accepted without an item.
  dtmfField("FirstDigitDelay", dtmfAt + 4, TQ_NUMBER(image, Settings.Dtmf.FirstDigitDelay), Byte(kFirstDigitDelay),
            Also(Steps(2, 50, 2, kDtmfTime), 0), dtmfList(2, 18007));
  dtmfField("StarHashTime", dtmfAt + 6, TQ_NUMBER(image, Settings.Dtmf.StarHashTime), Byte(kStarHashTime),
            Only({0, 2, 10, 20}, kDtmfTime), dtmfList(3, 18008));
  // Value 0 shows key 18040, and 1..16 show "1s".."16s".
  dtmfField("DKeySetting", dtmfAt + 8, TQ_NUMBER(image, Settings.Dtmf.DKeySetting), Byte(kDKeySetting),
            First(18040, Steps(0, 16, 1, kSeconds)), dtmfList(4, 18009));
  // Check1 of the DTMF page.
  dtmfField("SideTone", dtmfAt + 10, TQ_NUMBER(image, Settings.Dtmf.SideTone), Bits(kSideTone), Check(),
            Edit{dtmf, CheckName(1), Key(18030)});
  // Three items, values 0..2.
  dtmfField("CallResponse", dtmfAt + 12, TQ_NUMBER(image, Settings.Dtmf.CallResponse), Bits(kCallResponse),
            Keys({18043, 18044, 18045}), dtmfList(5, 18011));
  // Written as a whole byte, read back from its low four bits.
  dtmfField("GroupCode", dtmfAt + 14, TQ_NUMBER(image, Settings.Dtmf.GroupCode), ByteReadBits(kGroupCode, kGroupCodeRead),
            Texts({Key(18043), Literal("A"), Literal("B"), Literal("C"), Literal("D"), Literal("*"), Literal("#")}),
            dtmfList(6, 18014));
  // Value 0 shows key 18043, and 1..15 show "1s".."15s".
  dtmfField("AutoResetTime", dtmfAt + 16, TQ_NUMBER(image, Settings.Dtmf.AutoResetTime), Byte(kAutoResetTime),
            First(18043, Steps(0, 15, 1, kSeconds)), dtmfList(7, 18015));
  {
    // Ten characters in the file, with its used length held in OwnIdLength, as countedBy names.
    Field id = Text(image("Settings.Dtmf.OwnId", file::kSettings + st::OwnId, TQ_TEXT(image, Settings.Dtmf.OwnId)), 10);
    id.countedBy = "Settings.Dtmf.OwnIdLength";
    // Digits only, between kOwnIdLengthMin and kOwnIdLengthMax characters, encoded by the own-ID
    // codec.
    add(setting(Make(id, "", Coded(codec::kOwnIdDigits, kOwnId), TextValues(kOwnIdLengthMax, kOwnIdLengthMin, "0123456789"),
                     Edit{dtmf, "txtOwnId", Key(18022)})));
    // Set together with the identity by its box.
    add(setting(Make(image("Settings.Dtmf.OwnIdLength", file::kSettings + st::OwnIdLength,
                           TQ_NUMBER(image, Settings.Dtmf.OwnIdLength)),
                     "", Coded(codec::kOwnIdLength, kOwnIdLength), {})));
  }
  // The sixteen characters a DTMF code may hold.
  const std::string kDtmfCharacters = "0123456789ABCD*#";
  // A code field uses Code storage, kDtmfMaxLength characters of the allowed set, and the
  // DTMF-digits codec at its radio address.
  auto code = [&](std::string name, std::size_t at, Access a, int address, Edit edit) {
    Field f = image(std::move(name), at, a, Storage::Code);
    f.textSize = kDtmfMaxLength;
    add(setting(Make(f, "", Coded(codec::kDtmfDigits, address), TextValues(kDtmfMaxLength, 0, kDtmfCharacters),
                     std::move(edit))));
  };
  code("Settings.Dtmf.Bot", file::kSettings + st::Bot, TQ_CODE(Settings.Dtmf.Bot), kDtmfBot,
       Edit{dtmf, "txtCode0", Key(18016)});
  code("Settings.Dtmf.Eot", file::kSettings + st::Eot, TQ_CODE(Settings.Dtmf.Eot), kDtmfEot,
       Edit{dtmf, "txtCode1", Key(18017)});
  code("Settings.Dtmf.Stun", file::kSettings + st::Stun, TQ_CODE(Settings.Dtmf.Stun), kDtmfStun,
       Edit{dtmf, "txtCode2", Key(18018)});
  // Entry 0 is the kill code; entries 1..16 the group-call codes.
  for (int k = 0; k < kDtmfCodeTableSize; ++k) {
    // Remembers where code() is about to add the entry, so its index can be set once it is in v.
    const int before = static_cast<int>(v.size());
    // Entry k is at k · DtmfCodeSize in the file. Its radio address is kDtmfKill for entry 0 and
    // kDtmfGroupCodes + kDtmfEntrySize · (k − 1) otherwise. Group codes are captioned by their
    // number alone.
    code("Settings.Dtmf.CodeTable[" + std::to_string(k) + "]",
         file::kSettings + st::CodeTable + st::DtmfCodeSize * U(k), TQ_CODE(Settings.Dtmf.CodeTable[U(i)]),
         k == 0 ? kDtmfKill : kDtmfGroupCodes + kDtmfEntrySize * (k - 1),
         k == 0 ? Edit{dtmf, "txtCode3", Key(18019)}
                : Edit{dtmf, "txtGroup" + std::to_string(k), Literal(std::to_string(k))});
    v[U(before)].index = k;
  }

  // --- Message lines (page FrmEMG) ---
  for (int i = 0; i < kMessageLineCount; ++i) {
    // Sixteen bytes per line in the file, at MessageLines + 16 · i.
    Field line = Text(image("Settings.MessageLines[" + std::to_string(i) + "]",
                            file::kSettings + st::MessageLines + 16 * U(i), TQ_TEXT(image, Settings.MessageLines[U(i)])),
                      16);
    line.index = i;
    // Edited in Text1, Text2 and so on, with no caption, and written by the message codec
    // kMessageLineSize bytes apart.
    add(setting(Make(line, "", Coded(codec::kMessageText, kMessageLines + kMessageLineSize * i),
                     TextValues(kMessageLineSize), Edit{kWindowMessage, "Text" + std::to_string(i + 1), {}})));
  }

  // --- Keys (page FrmKeySet): six bytes from 0x083A ---
  const std::string keyPage = kWindowKeys;
  // The key settings block of the record.
  const std::size_t keysAt = file::kSettings + st::Keys;
  // Key setting n is 2 · n bytes into the block in the file, and the single byte kKeys + n on the
  // radio.
  auto key = [&](const char* name, int n, Access a, Values values, Edit edit) {
    add(setting(Make(image(std::string("Settings.Keys.") + name, keysAt + 2 * U(n), a), "", Byte(kKeys + n),
                     std::move(values), std::move(edit))));
  };
  // Tenths of a second.
  key("LongPressTime", 0, TQ_NUMBER(image, Settings.Keys.LongPressTime), Steps(10, 25, 1, kTenths),
      Edit{keyPage, Combo(9), Key(25001)});
  key("AlarmLongPressTime", 1, TQ_NUMBER(image, Settings.Keys.AlarmLongPressTime), Steps(10, 25, 1, kTenths),
      Edit{keyPage, Combo(10), Key(25002)});
  // The page offers the functions its rules allow for the list and the model.
  key("Pf1LongFunction", 2, TQ_NUMBER(image, Settings.Keys.Pf1LongFunction), KeyFunctions(),
      Edit{keyPage, Combo(0), Key(25005)});
  key("Pf1ShortFunction", 3, TQ_NUMBER(image, Settings.Keys.Pf1ShortFunction), KeyFunctions(),
      Edit{keyPage, Combo(1), Key(25006)});
  key("Pf2LongFunction", 4, TQ_NUMBER(image, Settings.Keys.Pf2LongFunction), KeyFunctions(),
      Edit{keyPage, Combo(2), Key(25005)});
  // The short functions share caption 25006, and the long ones 25005.
  key("Pf2ShortFunction", 5, TQ_NUMBER(image, Settings.Keys.Pf2ShortFunction), KeyFunctions(),
      Edit{keyPage, Combo(3), Key(25006)});

  // --- Alert (page FrmAlert): elements by index ---
  const std::string alertPage = kWindowAlert;
  // The alert elements, one file byte each.
  const std::size_t alertAt = file::kSettings + st::Alert;
  // Element n: byte alertAt + n, ComboN captioned by key 27001 + n, and index n for the accessor's
  // array element.
  auto alert = [&](const char* name, int n, MemoryPlace m, Values values) {
    Field f = Make(image(std::string("Settings.Alert.") + name, alertAt + U(n), TQ_NUMBER(image, Settings.Alert[U(i)]),
                         Storage::Byte),
                   "", m, std::move(values), Edit{alertPage, Combo(n), Key(27001 + n)});
    f.index = n;
    add(setting(f));
  };
  // Four alarm types, values 0..3.
  alert("AlarmType", AlarmType, Bits(kAlertElem0), Keys({27030, 27031, 27032, 27033}));
  alert("AlarmIdType", AlarmIdType, Bits(kAlertElem1), Keys({27037, 27038}));
  {
    // "M" and the number of a defined group-call code; 0 is none.
    Values codes;
    codes.kind = ValueKind::List;
    for (int n = 1; n < kDtmfCodeTableSize; ++n) codes.items.push_back({n, Literal("M" + std::to_string(n))});
    alert("AlarmIdCode", AlarmIdCode, Byte(kAlertElems2To5 + 0), Also(codes, 0));
  }
  // Times 1..255, and 0 for a cleared record.
  alert("AlarmTime", AlarmTime, Byte(kAlertElems2To5 + 1), Also(Steps(1, 255), 0));
  alert("AlarmTxTime", AlarmTxTime, Byte(kAlertElems2To5 + 2), Also(Steps(1, 255), 0));
  alert("AlarmRxTime", AlarmRxTime, Byte(kAlertElems2To5 + 3), Also(Steps(1, 255), 0));
  alert("AlarmChannelSelect", AlarmChannelSelect, Bits(kAlertElem6), Keys({27034, 27035}));
  // Built from the channels that exist; 0 when there are none.
  alert("AlarmGroup", AlarmGroup, Byte(kAlertElem7), Also(Steps(1, 8), 0));
  alert("AlarmChannel", AlarmChannel, Byte(kAlertElem8), Also(Steps(1, 16), 0));
  // Value 0 shows key 27036, and 1..255 show their numbers.
  alert("AlarmCycle", AlarmCycle, Byte(kAlertElem9), First(27036, Steps(0, 255)));

  // --- Scan (page FrmScan): elements by index ---
  const std::string scanPage = kWindowScan;
  // The scan elements, one file byte each.
  const std::size_t scanAt = file::kSettings + st::Scan;
  // Like alert, but the control comes from the caller, since the scan combos are not numbered by
  // element.
  auto scan = [&](const char* name, int n, MemoryPlace m, Values values, Edit edit) {
    Field f = Make(image(std::string("Settings.Scan.") + name, scanAt + U(n), TQ_NUMBER(image, Settings.Scan[U(i)]),
                         Storage::Byte),
                   "", m, std::move(values), std::move(edit));
    f.index = n;
    add(setting(f));
  };
  // A caption key of 0 gives an empty caption; the priority channel lists have none.
  auto scanList = [&](int k, int caption) { return Edit{scanPage, Combo(k), caption ? Key(caption) : TextForm{}}; };
  scan("ScanMode", ScanMode, Bits(kScanElem0), Keys({26030, 26031}), scanList(0, 26001));
  // Four modes, values 0..3.
  scan("PriorityMode", PriorityMode, Bits(kScanElem1), PriorityModes(), scanList(1, 26002));
  // The page narrows these eight entries according to the priority mode.
  scan("RevertChoice", RevertChoice, Bits(kScanElem2), RevertChoices(), scanList(6, 26005));
  // Values 5..50 show "0.5".."5.0" seconds; 0 is accepted without an item.
  scan("ScanBackTimeA", ScanBackTimeA, Byte(kScanElems3To6 + 0), Also(Steps(5, 50, 1, kTenths), 0), scanList(7, 26006));
  scan("ScanBackTimeB", ScanBackTimeB, Byte(kScanElems3To6 + 1), Also(Steps(5, 50, 1, kTenths), 0), scanList(8, 26007));
  // Values 1..50 show "0.1".."5.0".
  scan("RxResumeDelay", RxResumeDelay, Byte(kScanElems3To6 + 2), Also(Steps(1, 50, 1, kTenths), 0), scanList(9, 26008));
  scan("TxResumeDelay", TxResumeDelay, Byte(kScanElems3To6 + 3), Also(Steps(1, 50, 1, kTenths), 0),
       scanList(10, 26009));
  // Check1 of the scan page.
  scan("ScanEntryTone", ScanEntryTone, Bits(kScanElem7), Check(), Edit{scanPage, CheckName(1), Key(26010)});
  // Built from the channels that exist; 0 when there are none.
  scan("Priority1Group", Priority1Group, Byte(kScanElems8To11 + 0), Also(Steps(1, 8), 0), scanList(2, 26003));
  // Channels 1..16, and 0 when there are none.
  scan("Priority1Channel", Priority1Channel, Byte(kScanElems8To11 + 1), Also(Steps(1, 16), 0), scanList(3, 0));
  scan("Priority2Group", Priority2Group, Byte(kScanElems8To11 + 2), Also(Steps(1, 8), 0), scanList(4, 26004));
  scan("Priority2Channel", Priority2Channel, Byte(kScanElems8To11 + 3), Also(Steps(1, 16), 0), scanList(5, 0));

  // --- Outside the settings record ---
  {
    // Printed last among the optional features.
    Field reset = setting(Make(image("ResetInhibit", file::kResetInhibit, TQ_NUMBER(image, ResetInhibit)), "",
                               Bits(kResetInhibit), Check(), Edit{optional, CheckName(6), Key(16036)}));
    // Row 19, after the features' rows 1..18.
    reset.printRow = 19;
    add(reset);
  }
  // The side record (".NVD"): its tag, and the alarm function switch of the alert page.
  {
    // The side record's four-character tag at offset 0. It gets no key through setting, so it is
    // not a setting in the text form.
    Field sideTag = Text(Entry("SideRecord.Tag", Scope::Side, Storage::Text, 0, TQ_TEXT(side, Tag)), 4);
    add(sideTag);
    // The flag byte at offset 4 of the side record, with two items, edited in Combo10 of the alert
    // page.
    add(setting(Make(Entry("SideRecord.Flag", Scope::Side, Storage::Byte, 4, TQ_NUMBER(side, Flag)), "",
                     Bits(kAlertSideFlag), Keys({26030, 26031}), Edit{alertPage, Combo(10), Key(27011)})));
  }
  return v;
}

#undef TQ_NUMBER
#undef TQ_TEXT
#undef TQ_CODE

}  // namespace

const std::vector<Field>& ChannelFields() {
  // Built on the first call and kept for the life of the program; a function-local static is
  // initialised only once, even with several threads.
  static const std::vector<Field> fields = BuildChannelFields();
  return fields;
}

const std::vector<Field>& DocumentFields() {
  // Same as ChannelFields, for the image and side entries.
  static const std::vector<Field> fields = BuildDocumentFields();
  return fields;
}

const Field* Find(std::string_view name) {
  // A linear search, channel fields first; with a repeated name the first match wins.
  for (const auto* list : {&ChannelFields(), &DocumentFields()})
    for (const Field& f : *list)
      if (f.name == name) return &f;
  return nullptr;
}

const Field* FindControl(std::string_view window, std::string_view control) {
  // The first field whose window and control names both match.
  for (const auto* list : {&ChannelFields(), &DocumentFields()})
    for (const Field& f : *list)
      if (f.control.window == window && f.control.name == control) return &f;
  return nullptr;
}

const Field* ChannelItemField(int item) {
  // Item 0 means no editor column, so it never matches.
  if (item == 0) return nullptr;
  for (const Field& f : ChannelFields())
    if (f.item == item) return &f;
  return nullptr;
}

const Field& Get(std::string_view name) {
  const Field* f = Find(name);
  if (!f) std::abort();  // a page asks for a field the catalogue does not hold: a programming error
  return *f;
}

// --- The write check ---

namespace {
// Only lists and checks are range-checked; text, code and fields of other kinds are skipped.
bool Checked(const Field& f) { return f.values.kind == ValueKind::List || f.values.kind == ValueKind::Check; }
}  // namespace

std::string RangeProblem::Describe() const {
  // Channel 0 means a setting: "CH-5 RxTone = 200" for a channel, "Settings.Features.TotTime = 7"
  // without one.
  return (channel > 0 ? "CH-" + std::to_string(channel) + " " : std::string()) + field + " = " +
         std::to_string(value);
}

// Reports every checked field of one channel whose value its list does not accept, under the
// channel's ChNo.
std::vector<RangeProblem> ChannelRangeProblems(const ChannelRecord& channel) {
  std::vector<RangeProblem> out;
  for (const Field& f : ChannelFields()) {
    if (!Checked(f)) continue;
    const int v = f.Number(channel);
    if (!f.values.Accepts(v)) out.push_back({channel.ChNo, f.name, v});
  }
  return out;
}

// The same check over the image and side fields, reported with channel 0.
std::vector<RangeProblem> SettingRangeProblems(const RadioImage& image, const SideRecord& side) {
  std::vector<RangeProblem> out;
  for (const Field& f : DocumentFields()) {
    if (!Checked(f)) continue;
    const int v = f.Number(image, side);
    if (!f.values.Accepts(v)) out.push_back({0, f.name, v});
  }
  return out;
}

std::optional<RangeProblem> FirstRangeProblem(const RadioImage& image, const SideRecord& side) {
  // The count is clamped into 0..kMaxChannels, so a bad count never walks past the channel array,
  // and a negative count checks no channel.
  const int live = std::clamp<int>(image.ChannelCount, 0, kMaxChannels);
  for (int i = 0; i < live; ++i) {
    // A channel without a frequency is marked empty on the radio; its bytes count for nothing.
    if (!HasFrequency(image.Channels[U(i)])) continue;
    // The first problem of the first failing channel is returned; channels are checked before
    // settings.
    const auto problems = ChannelRangeProblems(image.Channels[U(i)]);
    if (!problems.empty()) return problems.front();
  }
  // Only reached when no live channel has a problem.
  const auto problems = SettingRangeProblems(image, side);
  if (!problems.empty()) return problems.front();
  return std::nullopt;
}

}  // namespace tq::fields
