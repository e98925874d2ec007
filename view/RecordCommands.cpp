// The Edit menu's record commands as the form runs them: the document drops
// the record, then the form shows the record now under the same number.
#include <string>

#include "platform/ControlIds.h"
#include "platform/Messages.h"
#include "view/TarvoView.h"

namespace tarvo {

std::string CTarvoView::DeleteQuestion(int record) {
    return Text(Msg::DeleteRecordQuestion, {std::to_string(record)});
}

void CTarvoView::OnDeleteRecord() {
    CTarvoDoc* pDoc = GetDocument();
    // Refused by the document while the command is disabled.
    if (!pDoc->CanDeleteRecord()) return;
    // A stored run is not dropped by a stray key: the inspector says so.
    // A form that cannot ask (no window) answers Ok and goes on.
    const MsgAnswer answer = Form().MessageBox(DeleteQuestion(pDoc->m_nCurRecord), MsgType::YesNo);
    if (answer == MsgAnswer::No || answer == MsgAnswer::Cancel) return;
    if (pDoc->DeleteShownRecord()) OnChangeRecord();
}

void CTarvoView::OnUndoRecording() {
    CTarvoDoc* pDoc = GetDocument();
    const bool restoring = pDoc->UndoRestoresDeleted();
    if (!pDoc->UndoLastRecording()) return;
    if (restoring) {
        // The record is back at its number: show it there.
        const std::string number = std::to_string(pDoc->m_nCurRecord);
        if (Form().GetControlText(ids::kEditRecord) != number) {
            Form().SetControlText(ids::kEditRecord, number);
            if (m_nRecord == pDoc->m_nCurRecord) return;  // the form ran the record choice
        }
    }
    OnChangeRecord();
}

}  // namespace tarvo
