#pragma once
// What the preparation and the recording run work with, and nothing more:
// the serial channel, the clock, the analysis workspace, the zero levels and
// the record being written, the document for the one step that stores the
// run, the connection check of the session that runs them, and a host for
// what only the front end can do (the keyboard, messages, the form and the
// drawing).
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "acquisition/MeteringSweep.h"
#include "analysis/AnalysisTypes.h"

namespace tarvo {

class CCommPort;
class CTarvoDoc;
class CRecordRun;
class CTestData;
class IClock;

// The texts a new record takes from whoever starts the run (the window's
// parameter edits, tarvo-cli's options), as the record keeps them: GBK bytes.
struct RecordTexts {
    std::string testMass;
    std::string testDate;
    std::string startFloor;
    std::string targetFloor;

    void ApplyTo(CTestData& record) const;
};

// The front end's part of a run (the window's view, tarvo-cli, a test). Every
// call happens at the point of the run where the view did it itself before
// the engines had their own home. Only the keyboard and the messages concern
// every front end; the form and the drawing are the window's, and a front end
// without them keeps the defaults, which do nothing.
class IRunHost {
public:
    virtual ~IRunHost() = default;

    // A key pressed on the form since the last call.
    virtual bool TakeKeyPress(int& key) = 0;
    // A message box with an OK button (UTF-8, line breaks as '\n').
    virtual void ShowMessage(const std::string& text) = 0;
    // The search found the collector on another port than the one asked
    // for: the one to use from now on.
    virtual void RememberPort(int /*port*/) {}
    // A recording run has ended and its record has been stored (or could
    // not be): the one place where the end of every run is told.
    virtual void RunEnded(const CRecordRun& /*run*/) {}
    // Empties the result panel.
    virtual void ClearResults() {}
    // Shows the record slot `record` on the form as the record chosen.
    virtual void ShowRecordSlot(int /*record*/) {}
    // The start/stop button's caption: "结束" while running, else "开始".
    virtual void ShowRunning(bool /*running*/) {}
    // Sets up the live drawing of a run in `mode` once its scale factors are
    // in force: curve positions, counts per pixel, pen.
    virtual void PrepareLiveDrawing(int /*mode*/) {}
    // Draws samples first..last-1 as they come in; detail 0 draws the raw
    // curves only, above 0 also the derived curves and figures.
    virtual void DrawLiveCurves(int /*anchor*/, int /*first*/, int /*last*/, int /*detail*/) {}
    // Metering: an empty graph for a new sweep, and the end of one that
    // reached the graph's right edge (its figures computed, its buffers
    // compacted): the panel shows the figures, the next drawing starts at
    // the left edge.
    virtual void BeginSweep() {}
    virtual void SweepEnded() {}
    // Around the final analysis of a run that ended by itself: before it the
    // graph is invalidated and the result panel cleared, after it the whole
    // record is drawn with its derived curves and figures.
    virtual void BeforeFinalAnalysis() {}
    virtual void AfterFinalAnalysis() {}
    // The texts the new record takes, asked for when the run is stored;
    // none leaves the working record's own.
    virtual std::optional<RecordTexts> TextsForRecord() { return std::nullopt; }
    // The record shown once the run has been stored (or could not be), with
    // the record choice reaching up to count + 1.
    virtual void ShowStoredRun(int /*record*/, int /*count*/) {}
    // Invalidates the graph and repaints the form at once.
    virtual void Repaint() {}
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

// What a run reads and computes into, lent by the front end: the document
// and its working record, the analysis state, the display's first sample,
// and the parameters in force when the engine starts.
struct RunWorkspace {
    CTarvoDoc& doc;   // ClearWorkSamples, the record count and AppendRun only
    CTestData& work;  // the record being written (the document's working record)
    const FilterKernels& kernels;
    ScaleFactors& scale;
    Phases& phases;
    AnalysisCurves& curves;
    int& viewStart;  // first sample of the display and of the metering figures
    float dt;
    StripGeometry strip;  // where metering sweeps end
    int testMode;
    SensorCoefficients coefficients;
    ZeroLevels zero;
    RunFlags flags;
};

struct RunContext {
    CCommPort& port;
    IClock& clock;
    IRunHost& host;
    // Opens the collector's port, searching the others when it does not
    // answer. False when none answered: the message has been shown and the
    // channel is closed.
    std::function<bool()> connectCollector;
    CTarvoDoc& doc;
    CTestData& work;
    const FilterKernels& kernels;
    ScaleFactors& scale;
    Phases& phases;
    AnalysisCurves& curves;
    int& viewStart;
    float dt;
    StripGeometry strip;
    int testMode;
    SensorCoefficients coefficients;
    ZeroLevels zero;
    RunFlags flags;

    RunContext(CCommPort& port_, IClock& clock_, IRunHost& host_, std::function<bool()> connect,
               const RunWorkspace& w)
        : port(port_),
          clock(clock_),
          host(host_),
          connectCollector(std::move(connect)),
          doc(w.doc),
          work(w.work),
          kernels(w.kernels),
          scale(w.scale),
          phases(w.phases),
          curves(w.curves),
          viewStart(w.viewStart),
          dt(w.dt),
          strip(w.strip),
          testMode(w.testMode),
          coefficients(w.coefficients),
          zero(w.zero),
          flags(w.flags) {}

    AnalysisSetup Setup() const { return {kernels, scale, dt}; }
};

}  // namespace tarvo
