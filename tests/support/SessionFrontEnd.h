#pragma once
// A front end of the acquisition session that is neither a view nor a form:
// it keeps what a run computes into, takes scripted key presses and notes
// what it is told (messages, the record slot, the port found, each run's end,
// the running state, the live drawing and the metering sweeps).
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "acquisition/AcquisitionSession.h"
#include "acquisition/MeteringSweep.h"
#include "analysis/Kernels.h"
#include "document/TarvoDoc.h"

namespace tarvo::test {

class SessionFrontEnd : public CAcquisitionSession::IFrontEnd {
public:
    struct Analysis : FilterKernels, ScaleFactors, Phases, AnalysisCurves {};

    explicit SessionFrontEnd(CTarvoDoc& doc) : m_doc(doc), analysis(std::make_unique<Analysis>()) {
        BuildFilterKernels(*analysis);
    }

    RunWorkspace Workspace() override {
        return RunWorkspace{m_doc,
                            m_doc.m_workData,
                            *analysis,
                            *analysis,
                            *analysis,
                            *analysis,
                            viewStart,
                            kSamplePeriod,
                            strip,
                            mode,
                            coefficients,
                            {zeroZ, zeroX, zeroY, prepared},
                            {recording, continueRun}};
    }
    bool TakeKeyPress(int& key) override {
        if (pendingKeys.empty()) return false;
        key = pendingKeys.front();
        pendingKeys.pop_front();
        return true;
    }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    void RememberPort(int port) override { remembered.push_back(port); }
    void RunEnded(const CRecordRun& run) override { ends.push_back(run.End()); }
    void ShowRecordSlot(int record) override { slot = record; }
    void ShowRunning(bool on) override { running = on; }
    void DrawLiveCurves(int, int, int last, int) override {
        ++liveDrawings;
        if (last > drawnUpTo) drawnUpTo = last;
    }
    void BeginSweep() override { ++sweepsBegun; }
    void SweepEnded() override { ++sweepsEnded; }
    void BeforeFinalAnalysis() override { ++finalAnalyses; }
    std::optional<RecordTexts> TextsForRecord() override { return texts; }
    void ShowStoredRun(int record, int count) override {
        storedSlot = record;
        storedCount = count;
    }

    bool Said(const std::string& part) const {
        for (const std::string& m : messages)
            if (m.find(part) != std::string::npos) return true;
        return false;
    }

    CTarvoDoc& m_doc;
    std::unique_ptr<Analysis> analysis;
    int viewStart = 0;
    int mode = kModeRide;
    SensorCoefficients coefficients{1.0f, 1.0f, 1.0f};
    // A graph 500 pixels wide at metering's one time scale.
    StripGeometry strip{500, MeteringPxPerPoint(kSamplePeriod)};
    std::optional<RecordTexts> texts;
    double zeroZ = 4096.0, zeroX = 0.0, zeroY = 0.0;
    bool prepared = false, recording = false, continueRun = false;
    std::deque<int> pendingKeys;
    std::vector<std::string> messages;
    std::vector<int> remembered;
    std::vector<RunEnd> ends;
    int slot = 0;
    bool running = false;
    int liveDrawings = 0, drawnUpTo = 0;
    int sweepsBegun = 0, sweepsEnded = 0;
    int finalAnalyses = 0;
    int storedSlot = 0, storedCount = 0;
};

}  // namespace tarvo::test
