#pragma once
// The feature pages by window name: which exist, and a new page of a name.
#include <memory>
#include <string_view>
#include <vector>

#include "FeaturePage.h"

namespace tq {

// The window names of the feature pages, in the order of the navigation tree.
const std::vector<const char*>& FeaturePageNames();
// A new (not yet opened) page of that window name, or null.
std::unique_ptr<FeaturePage> CreateFeaturePage(std::string_view name, FeatureContext& ctx);

}  // namespace tq
