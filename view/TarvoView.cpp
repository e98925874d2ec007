#include "view/TarvoView.h"

namespace tarvo {

CTarvoView::CTarvoView(CTarvoDoc& doc, IFormControls& form) : m_pDoc(&doc), m_pForm(&form) {
    ReadPortFile();
}

}  // namespace tarvo
