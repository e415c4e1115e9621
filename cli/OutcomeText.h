#pragma once
// The closing line of a failed transfer on the terminal, worded from the
// link's outcome: what failed and where.
#include <string>

#include "link/TransferOutcome.h"

namespace tq::cli {

// Empty for a transfer that succeeded.
std::string TransferFailureLine(const TransferOutcome& outcome, const TextSource& texts);

}  // namespace tq::cli
