#pragma once
// The batch channel settings dialog "FrmCHBatch": chosen channel items set
// on a range of channel numbers in one step, frequencies and tones stepped
// from channel to channel. This class holds every input, list, option,
// enabled and visible state and every rule (key filters, normalising,
// snapping, Apply); the window copies it into widgets and forwards the user's
// actions. `tq318 batch` drives the same class without a window.
#include <array>
#include <string>
#include <vector>

#include "BatchFlags.h"
#include "ChannelStore.h"
#include "ToneRandom.h"

namespace tq {

namespace batch {
inline constexpr int kKeyCaption = 29000;
inline constexpr int kKeyRange = 29001;
inline constexpr int kKeyAll = 29002;
inline constexpr int kKeyFrom = 29003;
inline constexpr int kKeyTo = 29004;
inline constexpr int kKeyEditItems = 29005;
inline constexpr int kKeyValues = 29006;
inline constexpr int kKeyApply = 29007;
inline constexpr int kKeyClose = 29008;
inline constexpr int kKeyRangeHint = 29009;
inline constexpr int kKeyCall = 29022;  // followed by " 1" or " 2"
inline constexpr int kKeyIncrease = 29040;
inline constexpr int kKeyDecrease = 29041;
inline constexpr int kKeyPlus = 29042;
inline constexpr int kKeyMinus = 29043;
inline constexpr int kKeyRandom = 29044;
inline constexpr int kKeySelectAll = 29045;
inline constexpr int kKeySelectNone = 29046;
inline constexpr int kKeyStartFre = 29050;
inline constexpr int kKeyRxStep = 29051;
inline constexpr int kKeySame = 29052;  // same-as-decode and the simplex choice
inline constexpr int kKeyOffset = 29053;
inline constexpr int kKeyTxStep = 29054;
inline constexpr int kKeyStartTone = 29055;
inline constexpr int kKeyInterval = 29056;
inline constexpr int kKeyClearOutside = 29099;
inline constexpr int kKeyOff = 15030;       // tone item 0
inline constexpr int kKeyCallOff = 14013;   // call list item 0
// Title keys of the items in file order (call 1 and call 2 add " 1" / " 2").
inline constexpr int kTitleKeys[kBatchItemCount] = {29010, 29011, 29012, 29013, 29016, 29017, 29018,
                                                    29019, 29020, 29021, 29023, 29022, 29022, 29024,
                                                    29025, 29026, 29027, 29028, 29029, 29030};
inline constexpr int kMaxStepKhz = 1000;
inline constexpr int kFirstChannel = 1;
inline constexpr int kLastChannel = 128;
}  // namespace batch

// The text inputs, with their accepted characters and longest texts.
enum class BatchInput { RangeFrom, RangeTo, RxStart, RxStep, Offset, TxStart, TxStep, DecodeInterval, EncodeInterval };
// The list items (lists 0..8): power, signalling, PTT ID, spacing, busy lock,
// reverse/talkaround, relation, call 1, call 2.
inline constexpr int kBatchListCount = 9;
inline constexpr int kBatchCheckCount = 7;  // scan skip .. compander
enum class TxMode { Simplex = 0, Offset = 1, Start = 2 };

struct BatchTone {
  int start = 0;           // position in the tone list
  std::string interval = "0";
  bool down = false;
  bool random = false;
};

class FrmCHBatch {
 public:
  // flagsFile: where item changes are written; empty writes nothing.
  FrmCHBatch(ChannelStore& store, BatchFlags& flags, std::string flagsFile, ToneRandom& random);

  // --- Opening: lists, texts, initial values, shown items ---
  void Load();

  // --- Texts ---
  std::string Text(int key) const { return store_.GetUi().Text(key); }
  std::string ItemTitle(int item) const;
  const std::vector<std::string>& ToneItems() const { return toneItems_; }
  const std::vector<std::string>& ListItems(int list) const { return lists_.at(list); }
  // The item (file order) of list 0..8 and of check 0..6.
  static int ItemOfList(int list) { return kBatchPower + list; }
  static int ItemOfCheck(int check) { return kBatchScanSkip + check; }

  // --- Key filter and input rules ---
  static int MaxLength(BatchInput input);
  // False: the character is swallowed (the box and the grid see nothing).
  static bool KeyAccepts(BatchInput input, int code);
  // After every change of the text (range and step rules apply here).
  void SetText(BatchInput input, const std::string& text);
  const std::string& GetText(BatchInput input) const;
  // On leaving a field: frequency, offset and step snapping; intervals.
  void LeaveField(BatchInput input);

  // --- Options, lists and boxes ---
  void SetAllChannels(bool all) { allChannels_ = all; }
  bool AllChannels() const { return allChannels_; }
  void SetClearOutside(bool on) { clearOutside_ = on; }
  bool ClearOutside() const { return clearOutside_; }
  void SetRxDown(bool down) { rxDown_ = down; }
  bool RxDown() const { return rxDown_; }
  void SetTxMode(TxMode mode) { txMode_ = mode; }
  TxMode GetTxMode() const { return txMode_; }
  void SetOffsetMinus(bool minus) { offsetMinus_ = minus; }
  bool OffsetMinus() const { return offsetMinus_; }
  void SetTxDown(bool down) { txDown_ = down; }
  bool TxDown() const { return txDown_; }
  BatchTone& Decode() { return decode_; }
  BatchTone& Encode() { return encode_; }
  const BatchTone& Decode() const { return decode_; }
  const BatchTone& Encode() const { return encode_; }
  void SetEncodeSame(bool same) { encodeSame_ = same; }
  bool EncodeSame() const { return encodeSame_; }
  void SetList(int list, int position);
  int List(int list) const { return listSel_.at(list); }
  void SetCheck(int check, bool on) { checks_.at(check) = on; }
  bool Check(int check) const { return checks_.at(check); }

  // --- Enabling rules ---
  bool RangeEnabled() const { return !allChannels_; }  // range texts and clear-outside
  bool OffsetEnabled() const { return txMode_ == TxMode::Offset; }       // offset, plus/minus
  bool TxStartEnabled() const { return txMode_ == TxMode::Start; }       // start, step, up/down
  bool DecodeInputsEnabled() const { return !decode_.random; }
  bool EncodeRandomEnabled() const { return !encodeSame_; }
  bool EncodeInputsEnabled() const { return !encodeSame_ && !encode_.random; }

  // --- Panes and item flags ---
  bool ItemPaneShown() const { return itemPane_; }
  void ToggleItemPane() { itemPane_ = !itemPane_; }
  std::string EditItemsText() const { return Text(itemPane_ ? batch::kKeyValues : batch::kKeyEditItems); }
  bool ItemShown(int item) const { return flags_.Offered(item); }
  // An item check box: sets the flag and writes the flags file.
  void SetItemFlag(int item, bool offered);
  void SelectAll(bool offered);

  // --- Apply ---
  // Applies the offered items to the range. Returns whether channels were
  // created or removed (their references are then repaired).
  bool Apply();

  // --- The snapping rules (values in 10 Hz units) ---
  // Frequency onto the 5 kHz or 6.25 kHz grid from the lower band limit.
  static long long StepDataFre(long long units, long long lowerUnits);
  // A typed offset or step text onto the 5 kHz / 6.25 kHz grids.
  static std::string StepDataFree(const std::string& text);
  static std::string StepData(const std::string& text);

 private:
  std::string CheckedFreText(const std::string& text) const;
  std::string& TextRef(BatchInput input);
  void NormaliseForApply();
  int ToneAt(const BatchTone& tone, int k);
  int CallNumber(int list) const;

  ChannelStore& store_;
  BatchFlags& flags_;
  std::string flagsFile_;
  ToneRandom& random_;

  std::vector<std::string> toneItems_;
  std::array<std::vector<std::string>, kBatchListCount> lists_{};

  bool allChannels_ = true;
  bool clearOutside_ = false;
  std::string from_ = "1", to_ = "128";
  std::string rxStart_, rxStep_ = "0";
  bool rxDown_ = false;
  TxMode txMode_ = TxMode::Simplex;
  std::string offset_ = "0.00000";
  bool offsetMinus_ = false;
  std::string txStart_, txStep_ = "0";
  bool txDown_ = false;
  BatchTone decode_, encode_;
  bool encodeSame_ = true;
  std::array<int, kBatchListCount> listSel_{};
  std::array<bool, kBatchCheckCount> checks_{};
  bool itemPane_ = false;
};

}  // namespace tq
