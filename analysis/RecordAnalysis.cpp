#include "view/TarvoView.h"

namespace tarvo {

void CTarvoView::AnalyseRecordAsRun() {}

}  // namespace tarvo
