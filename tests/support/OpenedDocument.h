#pragma once
// A data file opened by the program's rules, as a test checks what a command wrote.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/DataFile.h"
#include "model/VersionTable.h"
#include "support/FakeUi.h"

namespace tq::fakes {

inline Document OpenedDocument(const std::string& path) {
  Document doc;
  const FakeTexts texts;
  FakeMessages messages;
  const VersionTable versions(std::vector<VersionTable::Pair>{{"V200", "V200"}});
  EXPECT_EQ(OpenDataFile(doc, path, Ui{texts, messages}, versions, nullptr), FileStatus::Ok) << path;
  return doc;
}

}  // namespace tq::fakes
