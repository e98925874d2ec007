// The Edit menu's record commands as the form runs them: the document drops
// the record, then the form shows the record now under the same number.
#include "view/TarvoView.h"

namespace tarvo {

void CTarvoView::OnDeleteRecord() {
    // Refused by the document while the command is disabled.
    if (GetDocument()->DeleteShownRecord()) OnChangeRecord();
}

void CTarvoView::OnUndoRecording() {
    if (GetDocument()->UndoLastRecording()) OnChangeRecord();
}

}  // namespace tarvo
