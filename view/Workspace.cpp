/*
 * Zero-initialises the inherited analysis arrays and derives pi as 4 atan(1).
 */
#include "view/Workspace.h"

#include <cmath>

namespace tarvo {

CWorkspace::CWorkspace() : FilterKernels(), ScaleFactors(), Phases(), AnalysisCurves() {
    m_fPi = static_cast<float>(4.0 * std::atan(1.0));
}

}  // namespace tarvo
