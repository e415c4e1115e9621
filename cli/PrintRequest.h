#pragma once
// What `tq318 print` asks for (its options: cli/commands/PrintCommand.cpp).
#include <string>
#include <utility>
#include <vector>

#include "print/core/Report.h"

namespace tq::cli {

struct PrintRequest {
  report::Choices choices = EverySection();
  bool letter = false;  // --paper letter (A4 otherwise)
  // --paper and --sections as given, in their order: checked once the file
  // and -o are (a wrong value is named after a missing -o, as it always was).
  std::vector<std::pair<std::string, std::string>> given;

  static report::Choices EverySection() {
    report::Choices c;
    c.sections.fill(true);
    return c;
  }
};

// The sections of a --sections list ("channels,dtmf") into the request; the
// one-line error when the list names none or an unknown one.
std::string TakeSections(PrintRequest& request, const std::string& list);

}  // namespace tq::cli
