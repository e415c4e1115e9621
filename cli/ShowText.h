#pragma once
// The data file as a person reads it: the channels in channel order with the
// texts the channel table shows, then the radio-wide settings by name.
#include <string>
#include <vector>

#include "model/Document.h"
#include "model/RadioInfo.h"
#include "model/Ui.h"

namespace tq::cli {


// The channel table as its page shows it, group after group: the column
// titles and, for every channel in channel order, its number and the texts
// of the table's columns (member, receive frequency, transmit column, tones,
// power, scan skip, signalling, spacing). The page's own row display fills
// them, so its rules apply as in the window (including the busy-lock rule,
// which may correct the document's channels).
struct ChannelTableListing {
  std::vector<std::string> titles;
  struct Row {
    int channel = 0;
    std::vector<std::string> cells;
  };
  std::vector<Row> rows;
};
ChannelTableListing ChannelTable(Document& doc, const Ui& ui, bool offsetColumn);

// A list field's value as the channel table shows it, for power, scan skip,
// signalling and spacing: the item at the value's position, the first item
// for a value outside the list.
enum class ChannelList { Power, Skip, Signal, Spacing };
std::string ListItemText(const TextSource& texts, ChannelList list, int value);
// A tone index as the table shows it (off: the text of key 14013).
std::string ToneCellText(const TextSource& texts, int tone);

// Columns of a text table, each as wide as its widest cell on a terminal
// (East Asian wide characters take two columns); every cell made printable.
std::string FormatTable(const std::vector<std::vector<std::string>>& rows);
// Terminal columns of a UTF-8 text.
int DisplayWidth(const std::string& utf8);

// The whole `show` listing of the document's working image.
std::string ShowDocument(Document& doc, const Ui& ui, bool offsetColumn);

// The lines of `info`: every field of the radio information record by its label.
std::string ShowRadioInfo(const RadioInfoRecord& info, const TextSource& texts);

}  // namespace tq::cli
