#include "view/TarvoView.h"

namespace tarvo {

void CTarvoView::BuildKernels() {}
void CTarvoView::MakeLowPassKernel(int, int) {}

}  // namespace tarvo
