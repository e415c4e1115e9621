#pragma once
// A document, the notifications between the feature pages, and helpers that
// pick, click and type on a page as a person would.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "channels/core/ChannelStore.h"
#include "features/core/FeatureEvents.h"
#include "features/core/FeaturePage.h"
#include "features/core/FeaturePages.h"
#include "support/FakeUi.h"

namespace tq::testing_features {

struct Pages {
  fakes::FakeTexts texts;
  Document doc;
  FeatureEvents events;
  FeatureContext ctx{doc, texts, false, &events};
  std::vector<std::unique_ptr<FeaturePage>> open;

  template <class P>
  P& Open() {
    auto page = std::make_unique<P>(ctx);
    P& p = *page;
    p.Open();
    open.push_back(std::move(page));
    return p;
  }
};

// The pages with the channel store over the same document; the store's
// reference repair reaches the open pages through the notifications.
struct StorePages : Pages {
  fakes::FakeUi fui;
  Habits habits;
  ChannelStore store{doc, fui.ui, habits};
  StorePages() {
    store.SetRefViews(&events);
    doc.band = BandLimits{400, 480};
  }
};

// Channels of those numbers straight into the image, as a file would hold them.
inline void PutChannels(Document& doc, std::initializer_list<int> numbers) {
  RadioImage& img = doc.working;
  for (int n : numbers) {
    ChannelRecord c;
    c.ChNo = static_cast<Integer>(n);
    c.RxFre = "43510000";
    img.Channels[static_cast<std::size_t>(img.ChannelCount++)] = c;
  }
}

// Picks the item with that text; fails the test when the list does not offer it.
inline void PickText(FeaturePage& page, int id, const std::string& text) {
  const auto& items = page.At(id).items;
  const int pos = PositionOf(items, text);
  ASSERT_GE(pos, 0) << "'" << text << "' is not offered by " << page.At(id).name;
  page.Pick(id, pos);
}

// Types characters into a box through its key filter, as at the keyboard
// (appended at the end; Backspace (8) removes the last character).
inline void Type(FeaturePage& page, int id, const std::string& keys) {
  for (unsigned char k : keys) {
    const int code = page.FilterKey(id, k);
    if (code < 0) continue;
    std::string text = page.At(id).text;
    if (code == 8) {
      if (!text.empty()) text.pop_back();
    } else if (code >= 32 && (page.At(id).maxLength == 0 || static_cast<int>(text.size()) < page.At(id).maxLength)) {
      text.push_back(static_cast<char>(code));
    }
    page.Edit(id, text);
  }
}

}  // namespace tq::testing_features
