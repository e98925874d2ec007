#pragma once
// The analysis alone, for tests of its steps: kernels, calibration, phases
// and curves as plain data beside one record, with no form, document or view.
// The calls keep the names the steps have on the form view, and each runs
// the analysis function of that name.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "analysis/AnalysisTypes.h"
#include "analysis/Calibration.h"
#include "analysis/Drift.h"
#include "analysis/Filter.h"
#include "analysis/Kernels.h"
#include "analysis/Metrics.h"
#include "analysis/RecordAnalysis.h"
#include "tests/support/SampleFill.h"

namespace tarvo::test {

// The record the steps work on.
struct RecordUnderTest {
    CTestData m_workData;
};

// About 6 MB: allocate on the heap, value-initialised (every curve zero).
struct PlainAnalysis : FilterKernels, ScaleFactors, Phases, AnalysisCurves {
    explicit PlainAnalysis(RecordUnderTest& r)
        : FilterKernels(), ScaleFactors(), Phases(), AnalysisCurves(), record(r) {}

    float m_fDt = kSamplePeriod;
    int m_nTestMode = kModeRide;
    int m_nViewStart = 0;
    RecordUnderTest& record;

    AnalysisSetup Setup() const { return {*this, *this, m_fDt}; }
    void BuildKernels() { BuildFilterKernels(*this); }
    void SetScaleFactors(int mode, float coefZ, float coefX, float coefY, float gravity, int fullScaleZ,
                         int fullScaleX, int fullScaleY) {
        tarvo::SetScaleFactors(*this, mode, coefZ, coefX, coefY, gravity, fullScaleZ, fullScaleX, fullScaleY);
    }
    void SetScaleFactorsForRecord(const CTestData& r, int mode) {
        tarvo::SetScaleFactorsForRecord(*this, r, mode);
    }
    void FilterAndIntegrate(RecordUnderTest* r, int count, int mode) {
        tarvo::FilterAndIntegrate(Setup(), r->m_workData, count, mode, *this);
    }
    void ComputeMetrics() {
        tarvo::ComputeMetrics(m_nTestMode, m_fDt, m_nViewStart, *this, *this, record.m_workData);
    }
    void CorrectDrift() {
        tarvo::CorrectDrift(Setup(), m_nTestMode, m_nViewStart, record.m_workData, *this, *this);
    }
    void AnalyseRecordAsRun() {
        m_nTestMode = record.m_workData.m_nTestMode;
        AnalyseAsRun(Setup(), record.m_workData, *this, *this, m_nViewStart);
    }
};

class AnalysisTest : public ::testing::Test {
protected:
    void SetUp() override { view->BuildKernels(); }

    CTestData& Work() { return doc->m_workData; }

    // Fills samples 1..n of a raw array from f(i) and sets the count.
    static void Fill(SampleArray& a, int n, const std::function<double(int)>& f) { FillSamples(a, n, f); }
    // Ride calibration: coefficient 1, g 9.81, 4096 counts per g.
    void RideScale() { view->SetScaleFactors(1, 1.0f, 1.0f, 1.0f, 9.81f, 4096, 4096, 4096); }

    std::unique_ptr<RecordUnderTest> doc = std::make_unique<RecordUnderTest>();
    std::unique_ptr<PlainAnalysis> view = std::make_unique<PlainAnalysis>(*doc);
};

}  // namespace tarvo::test
