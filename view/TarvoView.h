#pragma once
// The form view's behaviour, free of any toolkit: the measurement workspace,
// the serial channel and the handlers of the form's commands. The window (or
// tarvo-cli, or a test) supplies the document, the form controls and the
// drawing contexts, and forwards events here.
//
// Handlers are declared here and defined in the folder of the subsystem they
// belong to (analysis/, acquisition/, view/). The object is large: allocate
// it on the heap.
#include "acquisition/CommPort.h"
#include "analysis/Workspace.h"
#include "doc/TarvoDoc.h"
#include "platform/DrawContext.h"
#include "platform/FormControls.h"

namespace tarvo {

class IClock;

class CTarvoView : public CWorkspace {
public:
    CTarvoView(CTarvoDoc& doc, IFormControls& form);

    CTarvoDoc* GetDocument() const { return m_pDoc; }
    IFormControls& Form() const { return *m_pForm; }

    CCommPort m_comm;

    // ---- analysis: workspace start-up, filtering, drift, metrics --------

    // ---- parameters and test modes --------------------------------------

    // ---- curve display and result panel ---------------------------------

    // ---- acquisition: collector link, preparation, recording run --------

    // ---- report printing -------------------------------------------------

private:
    CTarvoDoc* m_pDoc;
    IFormControls* m_pForm;
};

}  // namespace tarvo
