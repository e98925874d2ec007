#include "view/TarvoView.h"

namespace tarvo {

void CTarvoView::UpdateResultPanel(int) {}
void CTarvoView::ApplyPaintLabels() {}

}  // namespace tarvo
