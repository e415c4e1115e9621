#include "FeaturePages.h"

#include "AlertPage.h"
#include "DtmfPage.h"
#include "FeatureNames.h"
#include "KeyPage.h"
#include "MessagePage.h"
#include "OptionalFeaturesPage.h"
#include "ScanPage.h"

namespace tq {

const std::vector<const char*>& FeaturePageNames() {
  static const std::vector<const char*> names{kFeatureOptional, kFeatureDtmf, kFeatureKeys,
                                              kFeatureScan,     kFeatureAlert, kFeatureMessage};
  return names;
}

std::unique_ptr<FeaturePage> CreateFeaturePage(std::string_view name, FeatureContext& ctx) {
  if (name == kFeatureOptional) return std::make_unique<FrmOptional>(ctx);
  if (name == kFeatureDtmf) return std::make_unique<FrmDTMF>(ctx);
  if (name == kFeatureMessage) return std::make_unique<FrmEMG>(ctx);
  if (name == kFeatureKeys) return std::make_unique<FrmKeySet>(ctx);
  if (name == kFeatureScan) return std::make_unique<FrmScan>(ctx);
  if (name == kFeatureAlert) return std::make_unique<FrmAlert>(ctx);
  return nullptr;
}

}  // namespace tq
