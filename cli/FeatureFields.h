#pragma once
// The radio-wide settings by the names `tq318 show` prints, reached through
// the feature pages: each page is opened as the window opens it (its rules
// for what it shows run), and values are picked, clicked and typed as a
// person would. `set` and `show` of the tool use it.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "features/core/FeatureEvents.h"
#include "features/core/FeaturePage.h"

namespace tq::cli {

class FeatureFields {
 public:
  FeatureFields(Document& doc, const TextSource& texts);
  ~FeatureFields();
  FeatureFields(const FeatureFields&) = delete;
  FeatureFields& operator=(const FeatureFields&) = delete;

  // Sets a field to a value as the page's user would: the item with that
  // text, "on"/"off" for a check, or typed text for a box (through the box's
  // key filter, then leaving the box). False with one line of error when the
  // name is unknown, the value is not offered or the control is disabled.
  bool Set(const std::string& name, const std::string& value, std::string& error);
  // What the page offers for a field in the document's present state: the
  // items of a list, "on" and "off" for a check, nothing for a box. False
  // (with an error) for an unknown name.
  bool Offered(const std::string& name, std::vector<std::string>& items, std::string& error);
  // Whether the field is a text box (and its longest text).
  bool IsBox(const std::string& name, int* maxLength = nullptr);

  // Every field the pages edit, page by page in their order.
  std::vector<std::string> Names();
  // The text every page shows for each of its fields, by field name.
  std::map<std::string, std::string> ShownTexts();

 private:
  bool Locate(const std::string& name, FeaturePage*& page, int& id);
  FeaturePage& OpenPage(const char* name);

  FeatureEvents events_;
  FeatureContext ctx_;
  std::vector<std::unique_ptr<FeaturePage>> pages_;
};

// The texts the pages show for the document's settings, by field name,
// without changing the document (the pages work on a copy).
std::map<std::string, std::string> FeatureShownTexts(const Document& doc, const TextSource& texts);
// The shown text for a field path of `show`: a DTMF code's text stands
// beside its ".Code" field. Empty when no page shows the field.
std::string ShownTextOf(const std::map<std::string, std::string>& shown, const std::string& path);

}  // namespace tq::cli
