#include "view/TarvoView.h"

namespace tarvo {

void CTarvoView::OnChangeRecord() {}

}  // namespace tarvo
