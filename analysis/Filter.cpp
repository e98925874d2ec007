#include "view/TarvoView.h"

namespace tarvo {

void CTarvoView::FilterAndIntegrate(CTarvoDoc*, int, int) {}

}  // namespace tarvo
