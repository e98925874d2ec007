#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

#include "simulation/MotionProfile.h"
#include "tests/view/ViewAnalysisFixture.h"

namespace tarvo::test {
namespace {

class StoredRecords : public ViewAnalysisTest {
protected:
    // Appends a record of the given mode and calibration with n samples of a
    // slow wave on every axis.
    CTestData& Add(int mode, float coef, float gravity, int countsPerG, int n) {
        auto rec = std::make_unique<CTestData>();
        rec->m_nTestMode = mode;
        rec->m_fCoefZ = rec->m_fCoefX = rec->m_fCoefY = coef;
        rec->m_fGravity = gravity;
        rec->m_nFullScaleZ = rec->m_nFullScaleX = rec->m_nFullScaleY = countsPerG;
        rec->m_strTestMass = "1000";
        for (SampleArray* a : {&rec->m_dSampleZ, &rec->m_dSampleX, &rec->m_dSampleY})
            Fill(*a, n, [](int i) { return std::round(300 * std::sin(i / 300.0)); });
        doc->m_recordList.push_back(std::move(rec));
        doc->m_nRecordCount = static_cast<int>(doc->m_recordList.size());
        return *doc->m_recordList.back();
    }
    void Choose(const char* number) {
        form.texts[1015] = number;
        view->OnChangeRecord();
    }
    void SetUp() override {
        ViewAnalysisTest::SetUp();
        // The session: coefficients 1 on the form, 4096 counts per g measured.
        view->m_fCoefZ = view->m_fCoefX = view->m_fCoefY = 1.0f;
        Work().m_nFullScaleZ = Work().m_nFullScaleX = Work().m_nFullScaleY = 4096;
    }
};

TEST_F(StoredRecords, ARecordIsAnalysedWithItsOwnCalibration) {
    Add(1, 2.0f, 9.8f, 2048, 3000);
    Add(2, 0.5f, 9.81f, 0, 3000);  // a placeholder's counts per g: taken as 4096

    Choose("1");
    EXPECT_EQ(view->m_nTestMode, 1);
    EXPECT_EQ(view->m_fScaleAccZ, 2.0f * 9.8f / 2048);
    EXPECT_EQ(view->m_fScaleVibX, 2.0f * 9.8f * 100 / 2048);
    EXPECT_EQ(view->m_fAccZ[0], 3000.0f - 101);
    EXPECT_EQ(form.texts[1019], "1000");
    EXPECT_EQ(form.texts[1085], "10");
    EXPECT_EQ(form.texts[1105], "ISO");

    Choose("2");
    EXPECT_EQ(view->m_nTestMode, 2);
    EXPECT_EQ(view->m_nAccCurveScale, 8);
    EXPECT_EQ(view->m_fScaleAccZ, 0.5f * 9.81f / 4096);
    EXPECT_EQ(view->m_fScaleVibZ, 0.5f / 4096);

    // The session's calibration for the next run is untouched.
    EXPECT_EQ(view->m_fCoefZ, 1.0f);
    EXPECT_EQ(Work().m_nFullScaleZ, 4096);
    EXPECT_EQ(doc->m_nCurRecord, 2);
    EXPECT_EQ(Work().m_dSampleZ[0], 0.0);
    EXPECT_EQ(Work().m_dSampleZ[5], 0.0);
    // Looking at a record is no change to save.
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(StoredRecords, TheEmptySlotComputesNothingAndAStartingRunIsIgnored) {
    Add(1, 1.0f, 9.81f, 4096, 3000);
    Work().m_fAvgAcc = 4.0f;
    view->m_fAccZ[0] = 777;
    Choose("2");
    EXPECT_EQ(view->m_fAccZ[0], 777.0f);
    EXPECT_EQ(Work().m_fAvgAcc, 4.0f);
    EXPECT_EQ(doc->m_nCurRecord, 2);
    EXPECT_FALSE(doc->IsModified());

    view->m_bStarting = true;
    Choose("1");
    EXPECT_EQ(view->m_nRecord, 2);
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(StoredRecords, StartUpShowsTheFirstRecordWithFixedFilterTexts) {
    Add(1, 1.0f, 9.81f, 4096, 3000);
    Work().m_fGravity = 9.81f;
    Work().m_fCoefZ = 1.0f;
    Work().m_nFullScaleZ = 1234;
    view->m_strFilterZ = "x";
    view->OnInitialUpdate();
    EXPECT_EQ(form.texts[1085], "10");
    EXPECT_EQ(form.texts[1105], "ISO");
    EXPECT_EQ(form.texts[1015], "1");
    EXPECT_EQ(form.texts[1025], "9.81");
    EXPECT_EQ((form.spinRanges[1014]), (std::pair<int, int>(1, 2)));
    EXPECT_EQ(Work().m_nFullScaleZ, 4096);
    EXPECT_EQ(Work().m_nFullScaleY, 4096);
    EXPECT_EQ(view->m_fAccZ[0], 3000.0f - 101);  // record 1 was analysed
}

// A record analysed as a finished run gives the same figures whatever the
// workspace analysed before, and no figure of the previous record survives.
TEST_F(ViewAnalysisTest, AnalysisAsARunDependsOnNothingButTheRecord) {
    sim::FallScenario fallScenario;
    fallScenario.restBefore = 1.0;
    const auto counts = sim::ToCounts(sim::MakeFall(fallScenario), sim::CountsModel{});
    auto load = [&](CTestData& w) {
        w.m_nTestMode = 2;
        w.m_fGravity = 9.81f;
        for (SampleArray* a : {&w.m_dSampleZ, &w.m_dSampleX, &w.m_dSampleY})
            Fill(*a, static_cast<int>(counts.size()), [&](int i) { return counts[i - 1].z - 12288.0; });
    };
    view->SetScaleFactors(2, 1.0f, 1.0f, 1.0f, 9.81f, 4096, 4096, 4096);

    auto freshDoc = std::make_unique<CTarvoDoc>();
    auto fresh = std::make_unique<CTarvoView>(*freshDoc, form);
    fresh->BuildKernels();
    fresh->SetScaleFactors(2, 1.0f, 1.0f, 1.0f, 9.81f, 4096, 4096, 4096);
    load(freshDoc->m_workData);
    fresh->AnalyseRecordAsRun();

    // The other view has analysed something else before, and holds its figures.
    view->m_fAccZ.fill(-3.0f);
    for (int i = 0; i < CTestData::kFigureCount; ++i) Work().Figure(i) = 5.0f;
    load(Work());
    view->AnalyseRecordAsRun();

    for (int i = 0; i < CTestData::kFigureCount; ++i)
        EXPECT_EQ(Work().Figure(i), freshDoc->m_workData.Figure(i)) << CTestData::kFigureNames[i];
    EXPECT_EQ(view->m_nMoveStart, fresh->m_nMoveStart);
    EXPECT_EQ(view->m_nDecEnd, fresh->m_nDecEnd);
    EXPECT_EQ(Work().m_fV95, 0.0f);  // not a fall figure: cleared, not kept
}

TEST_F(ViewAnalysisTest, ADamagedSampleCountIsAnalysedAsAnEmptyRecord) {
    RideScale();
    for (double count : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                         -3.0, 80000.0, 1e12}) {
        for (int mode : {1, 2, 5}) {
            Fill(Work().m_dSampleZ, 500, [](int i) { return i; });
            Work().m_dSampleZ[0] = count;
            Work().m_nTestMode = mode;
            view->AnalyseRecordAsRun();
            EXPECT_EQ(Work().m_fMaxSpeed, 0.0f) << count << " mode " << mode;
            EXPECT_EQ(Work().m_dSampleZ[1], 1.0) << count << " mode " << mode;  // no drift applied
        }
    }
}

TEST_F(ViewAnalysisTest, ARideWithoutMotionStoresNoFiguresOfAnEarlierRun) {
    RideScale();
    for (int i = 0; i < CTestData::kFigureCount; ++i) Work().Figure(i) = 5.0f;
    Work().m_nTestMode = 1;
    Fill(Work().m_dSampleZ, 6000, [](int i) { return (i * 7919 % 7) - 3.0; });
    view->AnalyseRecordAsRun();
    // The deceleration is never found, so its ratios are skipped: they must
    // be 0, not the 5 of before.
    EXPECT_EQ(view->m_nDecEnd, 0);
    EXPECT_EQ(Work().m_fAvgDec, 0.0f);
    EXPECT_EQ(Work().m_fA95Dec, 0.0f);
    EXPECT_EQ(Work().m_fVibMaxZ, 0.0f);
}

TEST_F(ViewAnalysisTest, FreshWorkspaceHasItsStartValues) {
    auto fresh = std::make_unique<CTarvoView>(*doc, form);
    EXPECT_EQ(fresh->m_nTestMode, 1);
    EXPECT_EQ(fresh->m_nRecord, 1);
    EXPECT_EQ(fresh->m_fDt, 0.00125f);
    EXPECT_EQ(fresh->m_nFirTaps, 101);
    EXPECT_EQ(fresh->m_dZeroZ, 4096.0);
    EXPECT_EQ(fresh->m_fPi, 3.1415927f);
}

}  // namespace
}  // namespace tarvo::test
