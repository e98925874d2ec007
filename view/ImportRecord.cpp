/*
 * Turns an imported recording into a stored record and describes its source. Analysis runs in a
 * scratch document, whose result passes through the target's working record into its list. The
 * note fingerprints the last record there, so build it before another append.
 */
#include "view/ImportRecord.h"

#include <memory>

#include "document/TarvoDoc.h"
#include "platform/HeadlessForm.h"
#include "view/TarvoView.h"

namespace tarvo {

int AppendImport(CTarvoDoc& doc, const import::ImportResult& imported, int mode, Phases* phases) {
    // Analysed on a document and form of its own: the window's view keeps
    // showing what it showed until the new record is chosen.
    auto scratch = std::make_unique<CTarvoDoc>();
    CTestData& work = scratch->m_workData;
    work.SetDefaults();
    import::StoreImport(imported, mode, work);
    HeadlessForm form;
    auto view = std::make_unique<CTarvoView>(*scratch, form);
    view->BuildKernels();
    // The scales are read from the work record, so the import has to be stored there first.
    view->SetScaleFactors(mode, work.m_fCoefZ, work.m_fCoefX, work.m_fCoefY, work.m_fGravity,
                          work.m_nFullScaleZ, work.m_nFullScaleX, work.m_nFullScaleY);
    view->AnalyseRecordAsRun();
    // Copies only the Phases part of the view, which is destroyed on return.
    if (phases) *phases = *view;
    doc.m_workData.CopyFrom(work);
    if (!doc.AppendRun()) return 0;
    return doc.m_nRecordCount;
}

import::SourceNote NoteFor(const import::ImportReport& report, const CTarvoDoc& doc,
                           const std::string& sourceName){import::SourceNote note;
if (!doc.m_recordList.empty() && doc.m_recordList.back())
    note.fingerprint = import::RecordFingerprint(*doc.m_recordList.back());
const std::size_t slash = sourceName.rfind('/');
// "runs/a.csv" becomes "a.csv"; a name without a slash is kept whole.
note.source = slash == std::string::npos ? sourceName : sourceName.substr(slash + 1);
note.rate = report.sourceRate;
note.jitterMs = report.jitterMs;
note.gaps = static_cast<int>(report.gaps.size());
note.clipped = report.clipped[0] + report.clipped[1] + report.clipped[2];
note.unit = report.unit;
note.axes = import::AxesText(report.axes);
note.from = report.from;
note.to = report.to;
return note;
}  // namespace tarvo

}  // namespace tarvo
