#include "view/TarvoView.h"

namespace tarvo {

void CTarvoView::CorrectDrift() {}

}  // namespace tarvo
