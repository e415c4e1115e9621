#pragma once
// The radio information record: what a radio-information read brings back
// from the radio's information block, and what the radio information page shows.
#include <string>

#include "FixedText.h"
#include "RadioImage.h"

namespace tq {

struct RadioInfoRecord {
  Integer InfoBandCode = 0;
  FixedText<16> InfoSpare;
  FixedText<16> SerialNumber;
  FixedText<16> ProducedDate;
  FixedText<16> MaintainedDate;
  FixedText<96> MaintainedDescription;
  std::string VersionText;
  std::string ModelText;
  std::string AreaCode;
  FixedText<8> ManufactureCode;
  FixedText<4> UserCode;
  FixedText<16> DealerCode;
  FixedText<16> StockDate;
  FixedText<16> SellDate;
  FixedText<16> Seller;
  // Set by a radio-information read. Until then the record holds only the
  // defaults of a new document, which are not a radio's information: the
  // radio information page and the report show empty values.
  bool FromRadio = false;
  bool operator==(const RadioInfoRecord&) const = default;
};

}  // namespace tq
