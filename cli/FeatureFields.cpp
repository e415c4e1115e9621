/*
 * Reads and sets radio-wide settings by field name, through the same feature pages the window
 * uses. Locate maps a name, via the field catalogue, to its page. It opens that page on the
 * document when first needed; OpenPage keeps one instance per page name in pages_, so earlier
 * edits stay in place. Set then drives the control as a user would and checks that the page
 * accepted the value. Names builds its pages on a scratch document. ShownTexts opens every page on
 * the real document, and FeatureShownTexts does this on a copy.
 */
#include "cli/FeatureFields.h"

#include "features/core/FeaturePages.h"

namespace tq::cli {

namespace {

// Joins items for error messages. An item that is empty or holds a comma, blank or apostrophe is
// quoted: {"on", "a b", ""} gives "on, 'a b', ''", and no items give "nothing".
std::string Joined(const std::vector<std::string>& items) {
  std::string out;
  for (const std::string& item : items) {
    if (!out.empty()) out += ", ";
    const bool quote = item.empty() || item.find_first_of(", '") != std::string::npos;
    out += quote ? "'" + item + "'" : item;
  }
  return out.empty() ? std::string("nothing") : out;
}

// A box gives no items because its value is free text.
std::vector<std::string> ItemsOf(const FeatureControl& c) {
  switch (c.kind) {
    case ControlKind::List: return c.items;
    case ControlKind::Check: return {"on", "off"};
    case ControlKind::Box: break;
  }
  return {};
}

}  // namespace

// ctx_ takes the address of events_, which is declared before it and so is constructed first.
FeatureFields::FeatureFields(Document& doc, const TextSource& texts) : ctx_{doc, texts, false, &events_} {}

FeatureFields::~FeatureFields() {
  // Closed in reverse order, so no page is told about another that is gone.
  while (!pages_.empty()) pages_.pop_back();
}

// An open page is found again by name, so its state from earlier calls is kept. Otherwise the page
// is created and opened once, which runs its open rules. The reference stays valid as the vector
// grows, because each page is held by a unique_ptr.
FeaturePage& FeatureFields::OpenPage(const char* name) {
  for (auto& p : pages_)
    if (p->Name() == name) return *p;
  pages_.push_back(CreateFeaturePage(name, ctx_));
  pages_.back()->Open();
  return *pages_.back();
}

bool FeatureFields::Locate(const std::string& name, FeaturePage*& page, int& id) {
  // The catalogue knows the page and control that edit a field; the page is
  // opened on the document only when one of its fields is asked for.
  const fields::Field* field = fields::Find(name);
  // Unknown names, and fields that have no control, are not found.
  if (!field || field->control.Empty()) return false;
  bool featurePage = false;
  // Only fields whose control's window is one of the feature pages can be reached; fields of any
  // other window count as unknown.
  for (const char* pageName : FeaturePageNames()) featurePage = featurePage || field->control.window == pageName;
  if (!featurePage) return false;
  page = &OpenPage(field->control.window.c_str());
  id = page->FindField(name);
  // The page stays open even when the field is not found on it.
  return id >= 0;
}

bool FeatureFields::Set(const std::string& name, const std::string& value, std::string& error) {
  FeaturePage* page = nullptr;
  int id = -1;
  if (!Locate(name, page, id)) {
    error = "unknown field '" + name + "'; the fields are: " + Joined(Names());
    return false;
  }
  const FeatureControl& c = page->At(id);
  // A disabled control is refused before its value is looked at, so even an offered value fails.
  if (!page->Enabled(id)) {
    error = name + ": the page keeps this control disabled now; offered: nothing";
    return false;
  }
  switch (c.kind) {
    case ControlKind::List: {
      const int position = PositionOf(c.items, value);
      if (position < 0) {
        error = name + ": '" + value + "' is not offered; offered: " + Joined(c.items);
        return false;
      }
      page->Pick(id, position);
      // The shown text is compared after the pick, because the page may take another item than the
      // one asked for.
      if (page->At(id).Shown() != value) {
        // The page refused the pick and took another item (a key function
        // the radio cannot use now).
        error = name + ": '" + value + "' is refused now (the page takes '" + page->At(id).Shown() +
                "'); offered: " + Joined(c.items);
        return false;
      }
      return true;
    }
    case ControlKind::Check:
      // Only the exact lowercase "on" and "off" are accepted.
      if (value != "on" && value != "off") {
        error = name + ": '" + value + "' is not offered; offered: on, off";
        return false;
      }
      page->Click(id, value == "on");
      return true;
    case ControlKind::Box: {
      // Typed over the whole text, character by character through the key filter.
      std::string text;
      // Each byte passes through the page's key filter, which may change it. Control codes below
      // 32 and DEL are dropped, and typing stops at maxLength: with maxLength 4, "ABCDEF" gives
      // "ABCD". A maxLength of 0 sets no limit.
      for (unsigned char ch : value) {
        const int code = page->FilterKey(id, ch);
        if (code < 32 || code == 127) continue;
        if (c.maxLength > 0 && static_cast<int>(text.size()) >= c.maxLength) break;
        text.push_back(static_cast<char>(code));
      }
      // Set reports success here without comparing the committed text to the value given.
      page->Edit(id, text);
      page->Commit(id);  // and the box is left
      return true;
    }
  }
  // Reached only for a kind other than the three handled above.
  return false;
}

bool FeatureFields::Offered(const std::string& name, std::vector<std::string>& items, std::string& error) {
  FeaturePage* page = nullptr;
  int id = -1;
  if (!Locate(name, page, id)) {
    error = "unknown field '" + name + "'; the fields are: " + Joined(Names());
    return false;
  }
  // The items reflect the document's current state, since the page is open on it; unlike Set, a
  // disabled control is not refused here.
  items = ItemsOf(page->At(id));
  return true;
}

bool FeatureFields::IsBox(const std::string& name, int* maxLength) {
  FeaturePage* page = nullptr;
  int id = -1;
  if (!Locate(name, page, id) || page->At(id).kind != ControlKind::Box) return false;
  // maxLength is optional and is written only for a box.
  if (maxLength) *maxLength = page->At(id).maxLength;
  return true;
}

// A fresh empty Document and a context without events are used, so listing names neither adds to
// pages_ nor touches the real document. Each scratch page is destroyed at the end of its loop
// pass.
std::vector<std::string> FeatureFields::Names() {
  std::vector<std::string> names;
  Document scratchDoc;
  FeatureContext scratch{scratchDoc, ctx_.texts, false, nullptr};
  for (const char* pageName : FeaturePageNames()) {
    const auto page = CreateFeaturePage(pageName, scratch);
    page->Open();
    for (const FeatureControl& c : page->Controls())
      if (!c.field.empty()) names.push_back(c.field);
  }
  return names;
}

// Opening the pages runs their open rules on the real document; FeatureShownTexts avoids this by
// working on a copy.
std::map<std::string, std::string> FeatureFields::ShownTexts() {
  std::map<std::string, std::string> shown;
  for (const char* pageName : FeaturePageNames()) {
    const FeaturePage& page = OpenPage(pageName);
    for (const FeatureControl& c : page.Controls())
      if (!c.field.empty()) shown[c.field] = c.Shown();
  }
  return shown;
}

std::map<std::string, std::string> FeatureShownTexts(const Document& doc, const TextSource& texts) {
  Document copy = doc;
  FeatureFields fields(copy, texts);
  return fields.ShownTexts();
}

// Looks the path up first as given, then, if it ends in ".Code", without that ending: "X.Code"
// falls back to "X". If neither is found, the result is empty.
std::string ShownTextOf(const std::map<std::string, std::string>& shown, const std::string& path) {
  auto it = shown.find(path);
  constexpr std::string_view kCode = ".Code";
  if (it == shown.end() && path.ends_with(kCode)) it = shown.find(path.substr(0, path.size() - kCode.size()));
  return it == shown.end() ? std::string() : it->second;
}

}  // namespace tq::cli
