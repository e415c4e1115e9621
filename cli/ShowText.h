#pragma once
// The data file as a person reads it: the channels in channel order with the
// texts the channel table shows, then the radio-wide settings by name.
#include <string>
#include <vector>

#include "model/Document.h"
#include "model/RadioInfo.h"
#include "model/Ui.h"

namespace tq::cli {

// Language keys of the channel table's list items (section "ChannelInfo").
inline constexpr int kKeyOff = 14013;
inline constexpr int kPowerKeys[] = {14014, 14015, 14016};
inline constexpr int kSkipKeys[] = {14017, 14018};
inline constexpr int kSignalKeys[] = {14013, 14019};
inline constexpr int kSpaceKeys[] = {14020, 14021, 14022};

// The channel table's cell texts of one channel: receive frequency, transmit
// column, receive and transmit tone, power, scan skip, signalling, spacing.
struct ChannelTexts {
  std::string rx, tx, rxTone, txTone, power, skip, signal, spacing;
};
ChannelTexts ChannelCellTexts(const ChannelRecord& channel, const TextSource& texts, const FreContext& fre,
                              bool offsetColumn);

// The text of a list field as the table shows it: the item at the value's
// position, the first item for a value outside the list.
std::string ListItemText(const TextSource& texts, const int* keys, int count, int value);
// A tone index as the table shows it (off: the text of key 14013).
std::string ToneCellText(const TextSource& texts, int tone);

// Columns of a text table, each as wide as its widest cell on a terminal
// (East Asian wide characters take two columns).
std::string FormatTable(const std::vector<std::vector<std::string>>& rows);
// Terminal columns of a UTF-8 text.
int DisplayWidth(const std::string& utf8);

// The whole `show` listing of the document's working image.
std::string ShowDocument(const Document& doc, const TextSource& texts, bool offsetColumn);

// The lines of `info`: every field of the radio information record by its label.
std::string ShowRadioInfo(const RadioInfoRecord& info, const TextSource& texts);

}  // namespace tq::cli
