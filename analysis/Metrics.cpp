#include "view/TarvoView.h"

namespace tarvo {

void CTarvoView::ComputeMetrics() {}

}  // namespace tarvo
