#pragma once
// The form view's behaviour, free of any toolkit: the measurement workspace,
// the serial channel and the handlers of the form's commands. The window (or
// tarvo-cli, or a test) supplies the document, the form controls and the
// drawing contexts, and forwards events here.
//
// The numerics live in analysis/ as plain functions; the members named after
// them here are adapters that run them on this workspace. The object is
// large: allocate it on the heap.
#include <memory>
#include <string>
#include <vector>

#include "acquisition/AcquisitionSession.h"
#include "acquisition/CommPort.h"
#include "acquisition/Preparation.h"
#include "acquisition/RecordRun.h"
#include "document/TarvoDoc.h"
#include "platform/DrawContext.h"
#include "platform/FormControls.h"
#include "view/StandardReportPage.h"
#include "view/ViewRunHost.h"
#include "view/Workspace.h"

namespace tarvo {

class IClock;
struct CPrintInfo;

class CTarvoView : public CWorkspace {
public:
    CTarvoView(CTarvoDoc& doc, IFormControls& form);

    CTarvoDoc* GetDocument() const { return m_pDoc; }
    IFormControls& Form() const { return *m_pForm; }

    // The acquisition session owns the port, the collector search, the
    // preparation and the recording run; the commands below are the facade
    // over it, with the view as its front end (view/ViewRunHost.h).
    CViewRunHost m_runHost{*this};
    CAcquisitionSession m_session{m_runHost};
    CCommPort& m_comm = m_session.Port();

    // ---- analysis: workspace start-up, filtering, drift, metrics --------
    // Each runs the analysis function of its name (analysis/) on this
    // workspace and the working record (view/ViewAnalysis.cpp).
    // Start-up of the view: kernels, parameters, first record (view/StartUp.cpp).
    void OnInitialUpdate();
    // Moves the edit-bound members into the form's controls (members -> controls only).
    void UpdateData();
    // Fills m_fSinc and the three FIR kernels and loads the parameters.
    void BuildKernels();
    // Copies a record's test load, date and floors into the view's members.
    void TakeRecordTexts(const CTestData& work);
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
    void ShowStoredRecord();

    // ---- parameters and test modes --------------------------------------
    // Change handlers of the parameter edits (view/Parameters.cpp). Each
    // reads its edit's text and writes the working record. The coefficient
    // handlers are meant for the user's own typing only: a value the program
    // shows (1.0 as "1") would otherwise be padded into 10000.
    void OnChangeTestMass();     // 1019
    void OnChangeTestDate();     // 1047
    void OnChangeStartFloor();   // 1020
    void OnChangeTargetFloor();  // 1021
    void OnChangeCoefZ();        // 1024, "SensorsZ.TXT"
    void OnChangeCoefX();        // 1026, "SensorsX.TXT"
    void OnChangeCoefY();        // 1027, "SensorsY.TXT"
    void OnChangeGravity();      // 1025
    void OnChangeFilterZ() {}    // 1085: display only
    void OnChangeModel() {}      // 1106: not kept
    void OnChangeMaker() {}      // 1107: not kept
    // Test mode commands 32804 (ride), 32808 (fall), 32805 (metering) and
    // their update handlers, which set the check marks through the form.
    void OnTestModeRide();
    void OnTestModeFall();
    void OnTestModeMetering();
    void OnUpdateTestModeRide();
    void OnUpdateTestModeFall();
    void OnUpdateTestModeMetering();
    void OnRecalculate();      // 32793: reload and redraw the record shown
    void OnUnusedCommand() {}  // 32784..32788, 32794 and their update handlers
    void OnBasicParameters();  // 32779: nothing visible, document untouched
    void OnHelp();             // 57667
    // The text after the last blank (the whole text when it has none).
    static std::string TextAfterLastBlank(const std::string& text);
    // Five characters of a coefficient: the text padded with "00000" and cut.
    static std::string CoefficientText(const std::string& text);

    // ---- record commands (view/RecordCommands.cpp) ----------------------
    // Delete record (57635) and undo the last recording (57643): the
    // document's step, then the record choice of the form.
    void OnDeleteRecord();
    void OnUndoRecording();
    // The question asked before a stored record is deleted.
    static std::string DeleteQuestion(int record);

    // ---- curve display and result panel ---------------------------------
    // Paint handler: grid, time-scale caption and the shown record's curves
    // (view/CurveDisplay.cpp).
    void OnDraw(IDrawContext& dc);
    // The first steps of painting, which touch controls only: the labels of
    // the test mode and the record spin's range. A front end that keeps the
    // graph in a backing image runs them on paints that need no redrawing.
    void PaintControls();
    // Analyse, then show, then draw: the three steps that put the working
    // record on the graph, in this order, for a paint, a record change, the
    // end of a run and the live curves of a run alike.
    // 1. The figures the display needs that are still pending from an
    //    analysis (detail above 0; the metering sweep analyses at its end).
    void AnalyseShownRecord(int detail);
    // 2. What the form shows of the figures: the speed scale chosen by the
    //    maximum speed, with its legend, and with detail above 0 the result
    //    panel.
    void ShowFigures(int detail);
    // 3. Draws samples first..last-1 of the working record and the workspace
    //    arrays, and changes nothing but the drawing and where its curves
    //    stopped. detail 0: raw curves only; above 0 also derived curves and
    //    markers.
    void DrawCurves(IDrawContext& dc, int anchor, int first, int last, int detail);
    // The three steps in order. Where a metering sweep ends is the run's
    // decision (acquisition/MeteringSweep.h); the drawing stops at the edge.
    void ShowRecordCurves(IDrawContext& dc, int anchor, int first, int last, int detail);
    // Click on the form: scroll one grid column back or on, or step the time scale.
    void OnLButtonDown(int flags, Point point);
    // Start-up layout step: m_rcGraph from the graph frame control 1059.
    void CaptureGraphLayout();
    // Writes m_strTimeScale into the graph at its caption position.
    void DrawTimeScaleCaption(IDrawContext& dc);
    // Speed legend 1125 naming what one 40-pixel row stands for at the
    // current m_nSpeedScale, the scale every speed curve is drawn with.
    void ShowSpeedLegend();
    // 10 clears the values, 0 lays out for m_nTestMode (scales, captions,
    // units), anything else fills the values from the working record
    // (view/ResultPanel.cpp).
    void UpdateResultPanel(int action);
    static constexpr int kPanelLayout = 0;  // scales, captions and units of m_nTestMode
    static constexpr int kPanelFill = 1;    // the working record's figures
    static constexpr int kPanelClear = 10;  // every value emptied
    // Captions and units re-applied on every paint for m_nTestMode.
    void ApplyPaintLabels();
    // Pieces of DrawCurves: the four dotted phase markers, the metering
    // sweep, and one step of the time-scale cycle.
    void DrawPhaseMarkers(IDrawContext& dc);
    void DrawStripSweep(IDrawContext& dc, int first, int last);
    void StepTimeScale();

    // ---- acquisition: collector link, preparation, recording run --------
    // (view/CollectorLink.cpp, PrepareRecord.cpp, PortMenu.cpp, StartTest.cpp;
    // the engines themselves are in acquisition/)
    // The clock of the link's waits and time-outs; the machine's monotonic
    // clock unless a front end or a test sets another.
    void SetClock(IClock& clock) { m_session.SetClock(clock); }
    IClock& Clock() const { return m_session.Clock(); }
    // "H\r", discard, "R1B\r" on the open channel: true when the answer is
    // exactly "R81\r" (acquisition/CollectorLink.h).
    bool IdentifyCollector();
    // Opens port, checks the collector, searches 1..29 if it does not answer
    // and remembers a port found by the search in "Comport.TXT". On success
    // the channel is open and ready for "S\r"; on failure the message has
    // been shown and the channel is closed.
    bool ConnectCollector(int port);
    // Command 32789: measures the rest levels and counts per g. Runs the
    // preparation engine (acquisition/Preparation.h) to its end; a window
    // that must stay responsive drives CPreparation itself.
    void OnPrepareRecord();
    // Command 32789 for a front end with an event loop: StartPrepareRecord()
    // begins the preparation and returns; PrepareRecordCycle() then does one
    // receive cycle per call and returns false once the preparation has
    // finished (halted, closed, repainted). False from the start when no
    // collector answered (its message has been shown) or another
    // acquisition is under way.
    bool StartPrepareRecord();
    bool PrepareRecordCycle();
    // The preparation started on its own is under way (its search included).
    bool IsPreparing() const { return m_session.CurrentJob() == CAcquisitionSession::Job::Prepare; }
    // A preparation or a recording run is under way: only a key press on the
    // form and the start/stop button may act.
    bool IsAcquiring() const;
    // Serial-port menu COM1..COM9 (commands 32795.. , see ComPortCommandId).
    void OnComPort(int n);
    bool IsComPortChecked(int n) const;
    void OnUpdateComPort();                // hands the nine check marks to the form
    static int ComPortCommandId(int n);    // 0 for n outside 1..9
    static int ComPortForCommand(int id);  // 0 when id is no port item
    // "Comport.TXT" in the current directory: created with "COM1" when
    // absent, read into m_nComPort (done by the constructor).
    void ReadPortFile();
    void WritePortFile(int port);
    // What the view lends the session for the preparation and the recording
    // run: this workspace, the working record and the graph's strip, with
    // the view as their host (view/ViewRunHost.h).
    RunWorkspace MakeRunWorkspace();
    // Recording run (view/StartTest.cpp, acquisition/RecordRun.h).
    // The start-test command returns at once; the front end then calls
    // StartTestCycle() whenever the port has data or a few milliseconds have
    // passed, until it returns false. While IsStartTestBusy() only a key
    // press on the form and the start/stop button may act.
    void OnStartStop();              // button 1109
    void OnStartTest();              // command 32790 (toolbar, Ctrl+T)
    bool OnUpdateStartTest() const;  // enabled on the empty slot only
    bool StartTestCycle();
    bool IsStartTestBusy() const;
    // The descriptor of the open port to wait on, or -1.
    int StartTestPollFd() const;
    // Runs a started command to its end without an event loop (waits on
    // the port between cycles).
    void RunStartTestToEnd();
    // The run of the command in progress or of the last one; null before.
    const CRecordRun* LastRun() const { return m_session.LastRun(); }

    // ---- report printing -------------------------------------------------
    // The print cycle and the print-selection commands (view/ReportPrinting.cpp);
    // the report page itself is view/ReportPage.cpp.
    bool OnPreparePrinting(CPrintInfo& info);
    bool DoPreparePrinting(CPrintInfo& info);
    // Page count by m_nPrintWhat: one page, or one per two records for option 1.
    void OnBeginPrinting(IDrawContext& dc, CPrintInfo& info);
    // Draws the report of the current record's mode (every page is the same),
    // then shows the record of edit 1015 again.
    void OnPrint(IDrawContext& dc, int page);
    // List indices of the records a classic report's page shows: those of
    // the shown record's kind, at most ten with the shown one among them;
    // only the shown one for "current", two a page for "all curves".
    std::vector<int> ReportRecords(int page) const;
    void OnEndPrinting(IDrawContext& dc, CPrintInfo& info);
    void OnPrintCurrent();  // 32781: m_nPrintWhat = 0
    void OnPrintAll();      // 32782: m_nPrintWhat = 1
    void OnPrintAllData();  // 32792: m_nPrintWhat = 2
    // Check mark of 32781, 32782 or 32792; OnUpdatePrintSelection hands all
    // three to the form.
    bool IsPrintSelectionChecked(int commandId) const;
    void OnUpdatePrintSelection();
    // The lift's values and limits of the standard report, the fourth print
    // choice (view/StandardReportPage.h).
    StandardReportSettings m_standardReport;

private:
    CTarvoDoc* m_pDoc;
    IFormControls* m_pForm;
};

}  // namespace tarvo
