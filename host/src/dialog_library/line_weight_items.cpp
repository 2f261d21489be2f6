// line_weight_items.cpp - standard line weights and their texts.
#include "dialog_library/line_weight_items.h"

#include <cwchar>

#include "brimlo/bm_db_database.h"
#include "brimlo/bm_db_line_weight.h"

namespace brimlo::uilib {

const std::vector<std::int32_t>& standard_line_weights() {
  static const std::vector<std::int32_t> weights = {
      BmDb::kLnWt000, BmDb::kLnWt005, BmDb::kLnWt009, BmDb::kLnWt013, BmDb::kLnWt015, BmDb::kLnWt018,
      BmDb::kLnWt020, BmDb::kLnWt025, BmDb::kLnWt030, BmDb::kLnWt035, BmDb::kLnWt040, BmDb::kLnWt050,
      BmDb::kLnWt053, BmDb::kLnWt060, BmDb::kLnWt070, BmDb::kLnWt080, BmDb::kLnWt090, BmDb::kLnWt100,
      BmDb::kLnWt106, BmDb::kLnWt120, BmDb::kLnWt140, BmDb::kLnWt158, BmDb::kLnWt200, BmDb::kLnWt211};
  return weights;
}

std::wstring line_weight_text(std::int32_t weight, int lwunits) {
  switch (weight) {
    case BmDb::kLnWtByLayer:
      return bmdbGetReservedString(BmDb::kByLayer);
    case BmDb::kLnWtByBlock:
      return bmdbGetReservedString(BmDb::kByBlock);
    case BmDb::kLnWtByLwDefault:
      return bmdbGetReservedString(BmDb::kDefault);
    default:
      break;
  }
  // Whole hundredths and thousandths printed by hand: the texts do not follow
  // the locale's decimal separator, as the drawing's own values do not.
  wchar_t text[32];
  if (lwunits == 0) {
    long thousandths = (static_cast<long>(weight) * 1000 + 1270) / 2540;  // nearest 0.001"
    std::swprintf(text, 32, L"%ld.%03ld\"", thousandths / 1000, thousandths % 1000);
  } else {
    std::swprintf(text, 32, L"%d.%02d mm", weight / 100, weight % 100);
  }
  return text;
}

}  // namespace brimlo::uilib
