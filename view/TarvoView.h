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
    // Start-up of the view: kernels, parameters, first record (analysis/StartUp.cpp).
    void OnInitialUpdate();
    // Moves the edit-bound members into the form's controls (members -> controls only).
    void UpdateData();
    // Fills m_fSinc and the three FIR kernels and loads the parameters.
    void BuildKernels();
    void MakeLowPassKernel(int kernel, int cutoffHz);
    // Scale factors of a test mode (1 ride, 2 fall, other metering) from
    // coefficients, gravity and counts per g.
    void SetScaleFactors(int mode, float coefZ, float coefX, float coefY, float gravity, int fullScaleZ,
                         int fullScaleX, int fullScaleY);
    // Scale factors of a stored record from its own calibration.
    void SetScaleFactorsForRecord(const CTestData& record, int mode);
    void FilterAndIntegrate(CTarvoDoc* pDoc, int count, int mode);
    void CorrectDrift();
    void ComputeMetrics();
    void OnChangeRecord();
    // Analyses the working record's raw samples as the end of a finished
    // recording run does, with the scale factors in force; see RecordAnalysis.cpp.
    void AnalyseRecordAsRun();

    // ---- parameters and test modes --------------------------------------

    // ---- curve display and result panel ---------------------------------

    // ---- acquisition: collector link, preparation, recording run --------

    // ---- report printing -------------------------------------------------

private:
    CTarvoDoc* m_pDoc;
    IFormControls* m_pForm;
};

}  // namespace tarvo
