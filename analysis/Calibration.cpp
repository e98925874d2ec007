#include "view/TarvoView.h"

namespace tarvo {

void CTarvoView::SetScaleFactors(int, float, float, float, float, int, int, int) {}
void CTarvoView::SetScaleFactorsForRecord(const CTestData&, int) {}

}  // namespace tarvo
