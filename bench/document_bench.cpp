// Opening, comparing and saving a full 128-channel document in a temporary folder.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "model/DataFile.h"
#include "model/NewDocument.h"

namespace {

using namespace tq;
namespace fs = std::filesystem;

// Answers every text key with an empty string, so no text lookup adds to the measured calls.
class QuietTexts : public TextSource {
 public:
  std::string Text(int) const override { return {}; }
};
// Answers every message with Ok, so a save or open never stops to wait for a user.
class QuietMessages : public MessageSink {
 public:
  int shown = 0;
  Answer Show(const Message&) override {
    ++shown;
    return Answer::Ok;
  }
};

// Builds one document with all kMaxChannels channels, in a folder of its own named after the
// process id, and removes that folder with everything in it when destroyed.
struct Bench {
  fs::path dir = fs::temp_directory_path() / ("tq_document_bench_" + std::to_string(::getpid()));
  QuietTexts texts;
  QuietMessages messages;
  Ui ui{texts, messages};
  VersionTable versions{{{"V200", "V200"}}};
  Document doc;

  Bench() {
    fs::create_directories(dir);
    ClearDocument(doc, CalendarDate{2024, 7, 5});
    doc.working.FormatTag = kOwnVersion;  // as the start-up stamps it
    doc.working.ChannelCount = kMaxChannels;
    for (int i = 0; i < kMaxChannels; ++i) {
      // Entry i gets kMaxChannels - i and 40000000 + 1250 * i as text, e.g. entry 0 gets
      // kMaxChannels and "40000000", entry 1 gets kMaxChannels - 1 and "40001250".
      ChannelRecord c = NewChannelRecord(kMaxChannels - i, std::to_string(40000000 + 1250 * i));
      c.OffSet = "0500000";
      // Offset direction cycles through 0, 1, 2 and the receive tone follows the index, so the
      // channels differ from one another.
      c.OffSetDir = static_cast<Byte>(i % 3);
      c.RxTone = static_cast<Integer>(i);
      doc.working.Channels[i] = c;
    }
    doc.fileName = (dir / "full.dat").string();
  }
  ~Bench() { fs::remove_all(dir); }
};

void BM_SaveFull(benchmark::State& state) {
  Bench b;
  for (auto _ : state) {
    // Each iteration saves over the same full.dat.
    if (!SaveDataFile(b.doc, b.ui)) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_SaveFull)->Unit(benchmark::kMicrosecond);

void BM_OpenFull(benchmark::State& state) {
  Bench b;
  // The file has to exist before the loop opens it; a failure here shows up as "open failed".
  SaveDataFile(b.doc, b.ui);
  Document doc;
  for (auto _ : state) {
    if (OpenDataFile(doc, b.doc.fileName, b.ui, b.versions, nullptr) != FileStatus::Ok)
      state.SkipWithError("open failed");
  }
}
BENCHMARK(BM_OpenFull)->Unit(benchmark::kMicrosecond);

// The worst case of the comparison: every channel at another entry.
void BM_ChangedFullReordered(benchmark::State& state) {
  Bench b;
  b.doc.reference = b.doc.working;
  // Reversing a copy of the channels puts every channel at another entry than in the working data.
  std::reverse(b.doc.reference.Channels.begin(), b.doc.reference.Channels.end());
  for (auto _ : state) benchmark::DoNotOptimize(Changed(b.doc));
}
BENCHMARK(BM_ChangedFullReordered)->Unit(benchmark::kMicrosecond);

void BM_ChangedFullSameOrder(benchmark::State& state) {
  Bench b;
  b.doc.reference = b.doc.working;
  for (auto _ : state) benchmark::DoNotOptimize(Changed(b.doc));
}
BENCHMARK(BM_ChangedFullSameOrder)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
