#include "FeaturePages.h"

#include "DtmfPage.h"
#include "FeatureNames.h"
#include "MessagePage.h"
#include "OptionalFeaturesPage.h"

namespace tq {

const std::vector<const char*>& FeaturePageNames() {
  static const std::vector<const char*> names{kFeatureOptional, kFeatureDtmf, kFeatureMessage};
  return names;
}

std::unique_ptr<FeaturePage> CreateFeaturePage(std::string_view name, FeatureContext& ctx) {
  if (name == kFeatureOptional) return std::make_unique<FrmOptional>(ctx);
  if (name == kFeatureDtmf) return std::make_unique<FrmDTMF>(ctx);
  if (name == kFeatureMessage) return std::make_unique<FrmEMG>(ctx);
  return nullptr;
}

}  // namespace tq
