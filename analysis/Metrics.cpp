// The figures of a run: phases and figures of the ride test, the fall test
// and metering, found in the derived arrays of the workspace.
#include <algorithm>
#include <cmath>
#include <functional>

#include "analysis/Numeric.h"
#include "view/TarvoView.h"

namespace tarvo {

void CTarvoView::ComputeMetrics() {
    CTestData& work = GetDocument()->m_workData;
    if (m_nTestMode == 1)
        ComputeRideMetrics(work);
    else if (m_nTestMode == 2)
        ComputeFallMetrics(work);
    else
        ComputeMeteringMetrics(work);
}

}  // namespace tarvo
