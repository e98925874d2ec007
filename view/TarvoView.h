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
    // Paint handler: grid, time-scale caption and the shown record's curves
    // (view/CurveDisplay.cpp).
    void OnDraw(IDrawContext& dc);
    // Draws samples first..last-1 of the working record and the workspace
    // arrays. detail 0: raw curves only; above 0 also derived curves, markers
    // and the result panel. anchor is used by the metering compaction only.
    void DrawCurves(IDrawContext& dc, int anchor, int first, int last, int detail);
    // Click on the form: scroll one grid column back or on, or step the time scale.
    void OnLButtonDown(int flags, Point point);
    // Start-up layout step: m_rcGraph from the graph frame control 1059.
    void CaptureGraphLayout();
    // Writes m_strTimeScale into the graph at its caption position.
    void DrawTimeScaleCaption(IDrawContext& dc);
    // 10 clears the values, 0 lays out for m_nTestMode (scales, captions,
    // units), anything else fills the values from the working record
    // (view/ResultPanel.cpp).
    void UpdateResultPanel(int action);
    // Captions and units re-applied on every paint for m_nTestMode.
    void ApplyPaintLabels();

    // ---- acquisition: collector link, preparation, recording run --------

    // ---- report printing -------------------------------------------------

private:
    CTarvoDoc* m_pDoc;
    IFormControls* m_pForm;
};

}  // namespace tarvo
