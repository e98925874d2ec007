// A ride stopped before the car did shows "—" for the figures of the phases
// it never reached, not a measured-looking 0.00.
#include "tests/view/ViewFixture.h"
#include "view/FormatFigure.h"

namespace tarvo::test {
namespace {

class NotMeasuredTest : public ViewFixture {};

// The cases differ in the two phase times and nothing else: a zero time marks a phase that did not
// finish, and the flags say which figures must then be dashes.
TEST_F(NotMeasuredTest, PanelShowsADashForPhasesNotReached) {
    struct Case {
        const char* what;
        float accTime, decTime;
        bool maxSpeed, v95, maxAcc, maxDec, vibration;
    } cases[] = {
        {"whole ride", 2.0f, 2.0f, true, true, true, true, true},
        {"stopped while travelling", 2.0f, 0.0f, true, false, true, false, false},
        {"stopped while accelerating", 0.0f, 0.0f, true, false, false, false, false},
    };
    LayOut(1);
    for (const auto& c : cases) {
        CTestData& r = doc.m_workData;
        r.m_nTestMode = 1;
        // Zeroing comes before the assignments below, which would otherwise be wiped. In the whole
        // ride most figures stay at 0 and must still not be dashes, so the dash follows the phase
        // times, not a zero value.
        for (int i = 0; i < CTestData::kFigureCount; ++i) r.Figure(i) = 0.0f;
        r.m_fMaxSpeed = 1.2f;
        r.m_fAccTime = c.accTime;
        r.m_fDecTime = c.decTime;
        view->UpdateResultPanel(1);
        const struct {
            int id;
            bool measured;
        } shown[] = {{1110, c.maxSpeed},  {1111, c.v95},      {1112, c.maxAcc}, {1114, c.maxAcc},
                     {1116, c.maxAcc},    {1113, c.maxDec},   {1115, c.maxDec}, {1117, c.maxDec},
                     {1118, c.vibration}, {1123, c.vibration}};
        for (const auto& s : shown) {
            if (s.measured)
                EXPECT_NE(form.texts[s.id], kNotMeasured) << c.what << " " << s.id;
            else
                EXPECT_EQ(form.texts[s.id], kNotMeasured) << c.what << " " << s.id;
        }
        // The early end follows the deceleration: both stopped cases have a decTime of 0.
        EXPECT_EQ(RideEndedEarly(r), !c.maxDec) << c.what;
    }
    // The fall test and metering always have their figures.
    doc.m_workData.m_nTestMode = 2;
    // The record still holds the zero times of the last case, which gave dashes for 1112, 1113 and
    // 1118 in mode 1.
    view->UpdateResultPanel(1);
    for (int id : {1110, 1112, 1113, 1118}) EXPECT_NE(form.texts[id], kNotMeasured) << id;
}

}  // namespace
}  // namespace tarvo::test
