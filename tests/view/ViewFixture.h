#pragma once
// A view on a fake form with a known graph rectangle, for the display and
// result panel tests.
#include <gtest/gtest.h>

#include <memory>

#include "tests/support/FakeForm.h"
#include "view/TarvoView.h"

namespace tarvo::test {

class ViewFixture : public ::testing::Test {
protected:
    // Frame control 1059; the graph starts 8 pixels below its top.
    static constexpr Rect kFrame{100, 0, 600, 400};

    CTarvoDoc doc;
    FakeForm form;
    std::unique_ptr<CTarvoView> view;
    RecordingDrawContext dc;

    void SetUp() override {
        form.controlRects[1059] = kFrame;
        view = std::make_unique<CTarvoView>(doc, form);
        view->CaptureGraphLayout();
    }

    const Rect& rc() const { return view->m_rcGraph; }

    // Lays the form out for a test mode as choosing it from the menu does.
    void LayOut(int mode) {
        view->m_nTestMode = mode;
        view->UpdateResultPanel(10);
        view->UpdateResultPanel(0);
    }
};

}  // namespace tarvo::test
