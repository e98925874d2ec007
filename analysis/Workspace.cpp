/*
 * Sets the workspace's single-precision pi; other members keep their in-class initialisers.
 */
#include "analysis/Workspace.h"

#include <cmath>

namespace tarvo {

CWorkspace::CWorkspace() {
    m_fPi = static_cast<float>(4.0 * std::atan(1.0));
}

}  // namespace tarvo
