/*
 * Reads a --sections list into a print request, one comma-separated name at a time.
 */
#include "cli/PrintRequest.h"

#include <sstream>

namespace tq::cli {

std::string TakeSections(PrintRequest& r, const std::string& list) {
  // Clearing every section first means only the names in the list are printed; an empty return
  // means success.
  r.choices.sections = {};
  std::stringstream words(list);
  std::string word;
  int count = 0;
  while (std::getline(words, word, ',')) {
    report::Section s;
    if (!report::SectionOfName(word, s))
      return "unknown section '" + word + "' (sections: channels, options, dtmf, keys, scan, alert, message, info)";
    r.choices.sections[static_cast<std::size_t>(s)] = true;
    ++count;
  }
  if (count == 0) return "--sections needs at least one section";
  return {};
}

}  // namespace tq::cli
