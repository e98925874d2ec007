// Storing a finished recording run in the document.
#include <algorithm>

#include "document/TarvoDoc.h"

namespace tarvo {

bool CTarvoDoc::AppendRun() {
    // Appended first and only then the placeholder of a new document taken
    // out: when the copy cannot be made, nothing has changed.
    // The run goes after the records the list really holds, whatever count
    // the document came with, so that it can be reached and is saved with a
    // count that fits the list.
    const int held = ListRecordCount();
    if (!AddRecord()) return false;
    m_nRecordCount = held + 1;
    if (m_nRecordCount == 1 && m_recordList.size() > 1) DeleteRecord(0);
    // The recording is now the last thing done: Undo takes it back, and a
    // record deleted before it stays deleted.
    m_nRunsSinceOpen = std::min(m_nRunsSinceOpen + 1, m_nRecordCount);
    m_pDeleted.reset();
    // The new record exists only in memory until the document is saved: the
    // save question at close must come.
    SetModifiedFlag(true);
    return true;
}

}  // namespace tarvo
