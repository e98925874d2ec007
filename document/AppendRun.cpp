// Storing a finished recording run in the document.
#include "document/TarvoDoc.h"

namespace tarvo {

bool CTarvoDoc::AppendRun() {
    // Appended first and only then the placeholder of a new document taken
    // out: when the copy cannot be made, nothing has changed.
    if (!AddRecord()) return false;
    m_nRecordCount += 1;
    if (m_nRecordCount == 1 && m_recordList.size() > 1) DeleteRecord(0);
    // The new record exists only in memory until the document is saved: the
    // save question at close must come.
    SetModifiedFlag(true);
    return true;
}

}  // namespace tarvo
