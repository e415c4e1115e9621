#pragma once
// The rules that tie a channel's fields to one another, in one place: the
// busy lock that needs a receiving tone, and the tone that follows the other
// while both are off. The channel table, the editor, batch channel settings,
// the CSV import and the item rules all apply them through here.
#include "model/RadioImage.h"

namespace tq {

// The tone the busy lock listens for: TxTone when Reverse is 1, else RxTone.
int BusyLockTone(const ChannelRecord& channel);
// Busy lock 2 needs that tone: without it the busy lock drops to 1.
void NormaliseBusyLock(ChannelRecord& channel);

// The item rules of the tones and the optional signalling:
// - the receive tone set to off drops busy lock 2 to 1; a receive tone set
//   while both tones are off also becomes the transmit tone;
// - a transmit tone set while both are off also becomes the receive tone;
// - optional signalling set while the receive tone is off drops a busy lock
//   above 1 to 1.
void SetRxToneItem(ChannelRecord& channel, Integer tone);
void SetTxToneItem(ChannelRecord& channel, Integer tone);
void SetOptSignalItem(ChannelRecord& channel, Integer value);

// Both tones of a channel described whole (a CSV row): each takes its own
// value, neither follows the other; busy lock 2 drops as for the receive tone.
void SetBothTones(ChannelRecord& channel, Integer rxTone, Integer txTone);

}  // namespace tq
