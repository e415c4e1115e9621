#pragma once
// Test doubles for the person at the screen: a text source that answers
// "T<key>" for every key (or a text set by the test), and a message sink that
// records every box it is asked to show and answers from a script (Ok once
// the script is used up).
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "model/Ui.h"

namespace tq::fakes {

class FakeTexts : public TextSource {
 public:
  std::map<int, std::string> texts;  // overrides of the default "T<key>"

  std::string Text(int key) const override {
    const auto it = texts.find(key);
    return it != texts.end() ? it->second : "T" + std::to_string(key);
  }
};

class FakeMessages : public MessageSink {
 public:
  std::vector<Message> shown;   // every box, in order
  std::deque<Answer> answers;   // scripted answers, taken from the front

  Answer Show(const Message& message) override {
    shown.push_back(message);
    if (answers.empty()) return Answer::Ok;
    const Answer a = answers.front();
    answers.pop_front();
    return a;
  }

  // The language keys of the boxes shown, in order (0 for fixed texts).
  std::vector<int> Keys() const {
    std::vector<int> keys;
    for (const auto& m : shown) keys.push_back(m.key);
    return keys;
  }
  void Clear() { shown.clear(); }
};

// Both together with a Ui over them. Not copyable: the Ui refers to the members.
struct FakeUi {
  FakeTexts texts;
  FakeMessages messages;
  Ui ui{texts, messages};

  FakeUi() = default;
  FakeUi(const FakeUi&) = delete;
  FakeUi& operator=(const FakeUi&) = delete;
};

}  // namespace tq::fakes
