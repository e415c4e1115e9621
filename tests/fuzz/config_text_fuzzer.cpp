// A configuration text of any content, imported into a cleared document.
// Whatever the text holds, the import ends with a result or refusals, never
// a crash, a hang or unbounded memory; and a text it accepts, once written
// out again, reads back to the very same document with no difference.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "model/ConfigDiff.h"
#include "model/NewDocument.h"

namespace {

class Texts : public tq::TextSource {
 public:
  std::string Text(int key) const override { return "T" + std::to_string(key); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tq;
  static const Texts texts;
  static const config::Config base = [] {
    Document doc;
    ClearDocument(doc, CalendarDate{});
    return config::Config{doc.working, doc.workingSide};
  }();
  const config::ImportBase into = config::IntoBase(base, "the file");
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const config::ImportResult first = config::ImportText(text, into, texts);
  if (!first.ok) {
    if (first.problems.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  const std::string written = config::ExportText(first.config, texts);
  const config::ImportResult again = config::ImportText(written, into, texts);
  if (!again.ok || !(again.config.image == first.config.image) || !(again.config.side == first.config.side)) std::abort();
  if (!config::Diff(first.config, again.config, texts).empty()) std::abort();
  return 0;
}
