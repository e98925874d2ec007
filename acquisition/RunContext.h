#pragma once
// What the preparation and the recording run work with, and nothing more:
// the serial channel, the clock, the analysis workspace, the zero levels and
// the record being written, the document for the one step that stores the
// run, and a host for what only the program's view can do (the connection
// check with its message, the keyboard, messages, the form and the drawing).
#include <string>

#include "analysis/AnalysisTypes.h"

namespace tarvo {

class CCommPort;
class CTarvoDoc;
class CTestData;
class IClock;

// The view's part of a run. Every call happens at the point of the run where
// the view did it itself before the engines had their own home.
class IRunHost {
public:
    virtual ~IRunHost() = default;

    // Opens the collector's port, searching the others when it does not
    // answer. False when none answered: the message has been shown and the
    // channel is closed.
    virtual bool ConnectCollector() = 0;
    // A key pressed on the form since the last call.
    virtual bool TakeKeyPress(int& key) = 0;
    // A message box with an OK button (UTF-8, line breaks as '\n').
    virtual void ShowMessage(const std::string& text) = 0;
    // Empties the result panel.
    virtual void ClearResults() = 0;
    // Shows the record slot `record` on the form as the record chosen.
    virtual void ShowRecordSlot(int record) = 0;
    // The start/stop button's caption: "结束" while running, else "开始".
    virtual void ShowRunning(bool running) = 0;
    // Sets up the live drawing of a run in `mode` once its scale factors are
    // in force: curve positions, counts per pixel, pen.
    virtual void PrepareLiveDrawing(int mode) = 0;
    // Draws samples first..last-1 as they come in; detail 0 draws the raw
    // curves only, above 0 also the derived curves and figures.
    virtual void DrawLiveCurves(int anchor, int first, int last, int detail) = 0;
    // Metering: an empty graph for a new sweep, and whether the sweep still
    // has room (false once the drawing has reached the graph's right edge).
    virtual void BeginSweep() = 0;
    virtual bool SweepActive() const = 0;
    // Around the final analysis of a run that ended by itself: before it the
    // graph is invalidated and the result panel cleared, after it the whole
    // record is drawn with its derived curves and figures.
    virtual void BeforeFinalAnalysis() = 0;
    virtual void AfterFinalAnalysis() = 0;
    // Fills the record's texts from the form's parameter edits.
    virtual void TakeRecordTexts(CTestData& record) = 0;
    // The record shown once the run has been stored (or could not be), with
    // the record choice reaching up to count + 1.
    virtual void ShowStoredRun(int record, int count) = 0;
    // Invalidates the graph and repaints the form at once.
    virtual void Repaint() = 0;
};

// Zero levels of the three axes in counts, and whether a preparation has
// measured them since the last run.
struct ZeroLevels {
    double& z;
    double& x;
    double& y;
    bool& prepared;
};

// The flags a run shares with its driver: `recording` is cleared when the
// run ends, `continueRun` when it is to end as cancelled (the start/stop
// button clears it).
struct RunFlags {
    bool& recording;
    bool& continueRun;
};

// The coefficients of the parameter edits, read when a run starts.
struct SensorCoefficients {
    float z = 0.0f, x = 0.0f, y = 0.0f;
};

struct RunContext {
    CCommPort& port;
    IClock& clock;
    IRunHost& host;
    CTarvoDoc& doc;   // ClearWorkSamples, the record count and AppendRun only
    CTestData& work;  // the record being written (the document's working record)
    const FilterKernels& kernels;
    ScaleFactors& scale;
    Phases& phases;
    AnalysisCurves& curves;
    int& viewStart;  // first sample of the display and of the metering figures
    float dt;
    int testMode;
    SensorCoefficients coefficients;
    ZeroLevels zero;
    RunFlags flags;

    AnalysisSetup Setup() const { return {kernels, scale, dt}; }
};

}  // namespace tarvo
