#pragma once
// What the radio model and the link need from the person at the screen:
// language texts by key, and message boxes that return the button pressed.
// Windows, the command-line tool and tests each provide their own.
#include <string>

namespace tq {

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, YesCancel };
enum class Icon { None, Critical, Question, Exclamation, Information };
enum class Answer { Ok, Cancel, Yes, No, Retry };

struct Message {
  std::string text;    // what the box says
  Buttons buttons = Buttons::Ok;
  Icon icon = Icon::None;
  std::string title;   // empty: the application title
  int key = 0;         // language key of the main text, 0 for fixed texts
};

class TextSource {
 public:
  virtual ~TextSource() = default;
  // The language text of a key; the empty text when there is none.
  virtual std::string Text(int key) const = 0;
};

class MessageSink {
 public:
  virtual ~MessageSink() = default;
  virtual Answer Show(const Message& message) = 0;
};

// The two together, as most callers need them.
struct Ui {
  const TextSource& texts;
  MessageSink& messages;

  std::string Text(int key) const { return texts.Text(key); }
  // A message box with the text of a language key.
  Answer Show(int key, Buttons buttons = Buttons::Ok, Icon icon = Icon::None) const {
    return messages.Show(Message{texts.Text(key), buttons, icon, {}, key});
  }
  // A message box with a fixed or composed text.
  Answer ShowText(const std::string& text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None,
                  int key = 0) const {
    return messages.Show(Message{text, buttons, icon, {}, key});
  }
};

}  // namespace tq
