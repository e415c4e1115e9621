/*
 * Applies a parsed batch request to an open document by driving the FrmCHBatch page the dialog
 * uses. Each item named in the request is shown in BatchFlags and gets its box, list or tone set,
 * and Apply runs only once every list text and tone has been found. The option-name tables from
 * the header serve only the error messages.
 */
#include "cli/BatchRequest.h"

#include <cctype>

#include "channels/core/BatchPage.h"
#include "channels/core/ChannelStore.h"
#include "channels/core/Habits.h"

namespace tq::cli {

// The name tables must match the page's counts, because a failed lookup indexes kBatchListOptions
// by the page's list index.
static_assert(kBatchListOptions.size() == kBatchListCount && kBatchCheckOptions.size() == kBatchCheckCount);

namespace {

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

std::string Lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

// Any unknown list text or tone returns false before Apply, so the document stays unchanged. With
// a seed, the random tones repeat from run to run.
bool ApplyBatchRequest(Document& doc, const Ui& ui, const BatchRequest& r, std::string& error) {
  Habits habits;
  ChannelStore store(doc, ui, habits);
  BatchFlags flags;  // every item hidden until asked for
  SeededToneRandom random = r.seed ? SeededToneRandom(*r.seed) : SeededToneRandom();
  FrmCHBatch page(store, flags, "", random);

  // Values as the dialog's lists show them.
  auto find = [](const std::vector<std::string>& items, const std::string& text) {
    for (std::size_t i = 0; i < items.size(); ++i)
      if (Lower(items[i]) == Lower(text)) return static_cast<int>(i);
    return -1;
  };
  auto offered = [](const std::vector<std::string>& items) {
    std::string list;
    for (const auto& i : items) list += (list.empty() ? "" : ", ") + i;
    return list;
  };

  if (r.range) {
    page.SetAllChannels(false);
    page.SetText(BatchInput::RangeFrom, r.from);
    page.SetText(BatchInput::RangeTo, r.to);
    page.SetClearOutside(r.clearOutside);
  }
  if (r.rx) {
    flags.Set(kBatchRx, true);
    page.SetText(BatchInput::RxStart, *r.rx);
    page.SetText(BatchInput::RxStep, r.rxStep);
    page.SetRxDown(r.rxDown);
  }
  if (r.tx != BatchRequest::Tx::None) {
    flags.Set(kBatchTx, true);
    if (r.tx == BatchRequest::Tx::Offset) {
      page.SetTxMode(TxMode::Offset);
      page.SetText(BatchInput::Offset, r.txValue);
      page.SetOffsetMinus(r.offsetMinus);
    } else if (r.tx == BatchRequest::Tx::Start) {
      page.SetTxMode(TxMode::Start);
      page.SetText(BatchInput::TxStart, r.txValue);
      page.SetText(BatchInput::TxStep, r.txStep);
      page.SetTxDown(r.txDown);
    }
  }
  // Random needs no lookup; any other text must match a shown tone, case-blind, and its index
  // becomes the start.
  auto tone = [&](const BatchRequest::Tone& t, BatchTone& target, BatchInput interval, const char* option) {
    target.random = Lower(*t.value) == "random";
    if (!target.random) {
      const int i = find(page.ToneItems(), *t.value);
      if (i < 0) {
        const auto& tones = page.ToneItems();  // off, 50 CTCSS, 116 DCS normal, 116 DCS inverted
        error = std::string("--") + option + ": no tone " + Quoted(*t.value) + " (tones as shown: " + tones[0] +
                ", " + tones[1] + " ... " + tones[50] + ", " + tones[51] + " ... " + tones[166] + ", " +
                tones[167] + " ... " + tones[282] + ", or random)";
        return false;
      }
      target.start = i;
    }
    target.down = t.down;
    page.SetText(interval, t.interval);
    return true;
  };
  if (r.decode.value) {
    flags.Set(kBatchDecode, true);
    if (!tone(r.decode, page.Decode(), BatchInput::DecodeInterval, "decode")) return false;
  }
  if (r.encode.value) {
    flags.Set(kBatchEncode, true);
    // With same, the page copies the decode setting, so no encode tone or interval is looked up.
    const bool same = Lower(*r.encode.value) == "same";
    page.SetEncodeSame(same);
    if (!same && !tone(r.encode, page.Encode(), BatchInput::EncodeInterval, "encode")) return false;
  }
  for (int l = 0; l < kBatchListCount; ++l) {
    if (!r.lists[l]) continue;
    const int i = find(page.ListItems(l), *r.lists[l]);
    if (i < 0) {
      error = std::string("--") + kBatchListOptions[l] + ": " + Quoted(*r.lists[l]) + " is not offered (" +
              offered(page.ListItems(l)) + ")";
      return false;
    }
    flags.Set(FrmCHBatch::ItemOfList(l), true);
    page.SetList(l, i);
  }
  // On/off values are already bools and need no lookup.
  for (int c = 0; c < kBatchCheckCount; ++c) {
    if (!r.checks[c]) continue;
    flags.Set(FrmCHBatch::ItemOfCheck(c), true);
    page.SetCheck(c, *r.checks[c]);
  }
  page.Apply();
  return true;
}

}  // namespace tq::cli
