#include <filesystem>

#include "FeaturesFixture.h"
#include "model/DataFile.h"
#include "model/VersionTable.h"

namespace tq {
namespace {

using namespace testing_features;

// The model's default data, as a new document gets it, is in the state the
// pages show: opening every page changes nothing, so a new document does not
// count as changed after a look at its settings.
TEST(DefaultData, OpeningEveryPageChangesNothing) {
  const std::filesystem::path folder = std::string(TQ_PROGRAM_DIR) + "/Init";
  if (!std::filesystem::is_directory(folder)) GTEST_SKIP() << "no default data files built";
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".dat") continue;
    Pages w;
    fakes::FakeMessages messages;
    const VersionTable versions(std::vector<VersionTable::Pair>{{"V200", "V200"}});
    ASSERT_EQ(OpenDataFile(w.doc, entry.path().string(), Ui{w.texts, messages}, versions, nullptr), FileStatus::Ok);
    const RadioImage image = w.doc.working;
    const SideRecord side = w.doc.workingSide;
    for (const char* name : FeaturePageNames()) {
      w.open.push_back(CreateFeaturePage(name, w.ctx));
      w.open.back()->Open();
    }
    EXPECT_EQ(w.doc.working, image) << entry.path();
    EXPECT_EQ(w.doc.workingSide, side) << entry.path();
    ++files;
  }
  EXPECT_GE(files, 2);
}

}  // namespace
}  // namespace tq
