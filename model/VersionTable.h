#pragma once
// Which software version serves which radio firmware, as listed in the shared
// version table, and the texts that offer a hand-over to another version.
#include <string>
#include <utility>
#include <vector>

#include "Ui.h"

namespace tq {

// This program's own software version; it also stamps every image it writes.
inline constexpr const char* kOwnVersion = "V200";
inline constexpr const char* kOwnVersionShown = "V2.00";

// A version text shown to the user: a point after its second character.
std::string ShownVersion(const std::string& version);

class VersionTable {
 public:
  struct Pair {
    std::string software;
    std::string firmware;
  };

  VersionTable() = default;
  explicit VersionTable(std::vector<Pair> pairs) : pairs_(std::move(pairs)) {}

  const std::vector<Pair>& Pairs() const { return pairs_; }
  bool Supports(const std::string& software, const std::string& firmware) const;
  // Software of the first pair whose firmware matches, or the empty text.
  std::string SoftwareFor(const std::string& firmware) const;

 private:
  std::vector<Pair> pairs_;
};

enum class VersionKind { Radio, File };

// The question asked before a hand-over (Yes/No).
std::string VersionMessage(const TextSource& texts, const std::string& version, VersionKind kind);

// Starts another installed software version and ends this process; the
// version manager implements it, tests record what would be started.
class VersionHandOver {
 public:
  virtual ~VersionHandOver() = default;
  // Hand over to the version serving this firmware (or data file tag).
  virtual void HandOver(const std::string& firmware) = 0;
};

}  // namespace tq
