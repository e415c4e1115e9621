#pragma once
// What the channel windows are given by the main window: the one document,
// the Ui, the habits, the channel store over that document, and the main
// window itself.
#include "ChannelStore.h"
#include "ChannelViews.h"
#include "Habits.h"
#include "model/Document.h"
#include "model/Ui.h"

namespace tq {

struct ChannelsContext {
  Document& doc;
  const Ui& ui;
  Habits& habits;
  ChannelStore& store;
  ChannelsHost& host;
};

}  // namespace tq
