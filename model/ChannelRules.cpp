/*
 * Applies the rules to a channel record in place. Each setter stores its value first, then drops
 * the busy lock or copies the tone across as its rule requires.
 */
#include "model/ChannelRules.h"

namespace tq {

int BusyLockTone(const ChannelRecord& channel) { return channel.Reverse == 1 ? channel.TxTone : channel.RxTone; }

void NormaliseBusyLock(ChannelRecord& channel) {
  // Uses the tone chosen by Reverse, while the tone setters below test RxTone alone.
  if (BusyLockTone(channel) == 0 && channel.BusyLock == 2) channel.BusyLock = 1;
}

void SetRxToneItem(ChannelRecord& ch, Integer tone) {
  const Integer before = ch.RxTone;
  ch.RxTone = tone;
  if (tone == 0 && ch.BusyLock == 2) ch.BusyLock = 1;
  // Tested on the value before the store: with both tones 0, setting RxTone to 88 also sets TxTone
  // to 88; a later RxTone change leaves TxTone alone.
  if (before == 0 && ch.TxTone == 0) ch.TxTone = tone;
}

void SetTxToneItem(ChannelRecord& ch, Integer tone) {
  const Integer before = ch.TxTone;
  ch.TxTone = tone;
  if (before == 0 && ch.RxTone == 0) ch.RxTone = tone;
}

void SetOptSignalItem(ChannelRecord& ch, Integer value) {
  ch.OptSignal = value;
  if (ch.RxTone == 0 && ch.BusyLock > 1) ch.BusyLock = 1;
}

void SetBothTones(ChannelRecord& ch, Integer rxTone, Integer txTone) {
  ch.RxTone = rxTone;
  ch.TxTone = txTone;
  if (rxTone == 0 && ch.BusyLock == 2) ch.BusyLock = 1;
}

}  // namespace tq
