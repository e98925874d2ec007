#include "view/TarvoView.h"

namespace tarvo {

CTarvoView::CTarvoView(CTarvoDoc& doc, IFormControls& form) : m_pDoc(&doc), m_pForm(&form) {
    ReadPortFile();
    // The print choice is honoured, so the first job prints what every job
    // printed before it was: the table of all records (and the menu's
    // check says so).
    m_nPrintWhat = 2;
}

}  // namespace tarvo
