#pragma once
// The random source of the batch editor's random tones. The program seeds
// it from the clock at every Apply that uses a tone item; tests and
// `tq318 batch --seed N` fix the sequence.
#include <chrono>
#include <cstdint>
#include <random>

namespace tq {

class ToneRandom {
 public:
  virtual ~ToneRandom() = default;
  // Seeds the generator (from the clock, for the program's own source).
  virtual void Randomize() = 0;
  // A uniform value in [0, 1).
  virtual double Next() = 0;
};

// A Mersenne twister. Seeded from the clock unless a seed is fixed, in which
// case every Randomize starts the same sequence again.
class SeededToneRandom : public ToneRandom {
 public:
  SeededToneRandom() = default;
  explicit SeededToneRandom(std::uint32_t fixedSeed) : fixed_(true), seed_(fixedSeed) { engine_.seed(seed_); }

  void Randomize() override {
    if (fixed_) {
      engine_.seed(seed_);
    } else {
      const auto now = std::chrono::system_clock::now().time_since_epoch().count();
      engine_.seed(static_cast<std::uint32_t>(now ^ (now >> 32)));
    }
  }
  double Next() override { return std::uniform_real_distribution<double>(0.0, 1.0)(engine_); }

 private:
  bool fixed_ = false;
  std::uint32_t seed_ = 0;
  std::mt19937 engine_;
};

}  // namespace tq
