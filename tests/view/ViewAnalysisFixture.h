#pragma once
// A view on a fresh document with a fake form, its kernels built, for tests
// of the analysis steps.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "tests/support/FakeForm.h"
#include "tests/support/SampleFill.h"
#include "view/TarvoView.h"

namespace tarvo::test {

class ViewAnalysisTest : public ::testing::Test {
protected:
    void SetUp() override { view->BuildKernels(); }

    CTestData& Work() { return doc->m_workData; }

    // Fills samples 1..n of a raw array from f(i) and sets the count.
    static void Fill(SampleArray& a, int n, const std::function<double(int)>& f) { FillSamples(a, n, f); }
    // Ride calibration: coefficient 1, g 9.81, 4096 counts per g.
    void RideScale() { view->SetScaleFactors(1, 1.0f, 1.0f, 1.0f, 9.81f, 4096, 4096, 4096); }

    std::unique_ptr<CTarvoDoc> doc = std::make_unique<CTarvoDoc>();
    FakeForm form;
    std::unique_ptr<CTarvoView> view = std::make_unique<CTarvoView>(*doc, form);
};

}  // namespace tarvo::test
