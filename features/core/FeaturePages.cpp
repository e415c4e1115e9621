/*
 * Maps window names to feature page classes. The name list fixes the order of the navigation tree.
 * The factory compares the name with each window constant in turn and returns an unopened page.
 */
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
  static const std::vector<const char*> names{kWindowOptional, kWindowDtmf, kWindowKeys,
                                              kWindowScan,     kWindowAlert, kWindowMessage};
  return names;
}

std::unique_ptr<FeaturePage> CreateFeaturePage(std::string_view name, FeatureContext& ctx) {
  if (name == kWindowOptional) return std::make_unique<FrmOptional>(ctx);
  if (name == kWindowDtmf) return std::make_unique<FrmDTMF>(ctx);
  if (name == kWindowMessage) return std::make_unique<FrmEMG>(ctx);
  if (name == kWindowKeys) return std::make_unique<FrmKeySet>(ctx);
  if (name == kWindowScan) return std::make_unique<FrmScan>(ctx);
  if (name == kWindowAlert) return std::make_unique<FrmAlert>(ctx);
  // Any name not listed above, including a window that is not a feature page, gives null.
  return nullptr;
}

}  // namespace tq
