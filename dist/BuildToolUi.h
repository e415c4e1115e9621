#pragma once
// The person at the screen, for the small programs that write shipped files
// at build time: no language texts, and every message goes to the build log
// (nothing there asks a question).
#include <cstdio>
#include <string>

#include "model/Ui.h"

namespace tq {

class BuildToolUi {
 public:
  explicit BuildToolUi(const char* tool) : messages_(tool) {}
  const Ui& ui() const { return ui_; }

 private:
  class NoTexts : public TextSource {
   public:
    std::string Text(int) const override { return {}; }
  };
  class LogMessages : public MessageSink {
   public:
    explicit LogMessages(const char* tool) : tool_(tool) {}
    Answer Show(const Message& m) override {
      std::fprintf(stderr, "%s: message %d %s\n", tool_, m.key, m.text.c_str());
      return Answer::Ok;
    }

   private:
    const char* tool_;
  };

  NoTexts texts_;
  LogMessages messages_;
  Ui ui_{texts_, messages_};
};

}  // namespace tq
