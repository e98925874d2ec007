#include "view/FormatFigure.h"

#include <cmath>

#include "document/TestData.h"
#include "document/TestMode.h"
#include "platform/NumberText.h"

namespace tarvo {

namespace {

// Enough fraction digits to hold the exact expansion of any double: the
// smallest subnormal has 1074 binary places, hence 1074 decimal ones.
constexpr int kExactDigits = 1074;

}  // namespace

std::string FormatFigure(double value, int decimals) {
    if (decimals < 0) decimals = 0;
    if (decimals > kExactDigits - 1) decimals = kExactDigits - 1;
    double magnitude = std::fabs(value);
    if (!std::isfinite(magnitude)) return std::isnan(magnitude) ? "nan" : "inf";

    // With this precision the text is the double's exact decimal expansion, so
    // the half-up decision below sees every digit and never a pre-rounded one.
    // The point is always '.', whatever LC_NUMERIC says.
    std::string exact = FixedText(magnitude, kExactDigits);

    std::string::size_type point = exact.find('.');
    std::string intPart = exact.substr(0, point);
    std::string frac = exact.substr(point + 1);

    std::string digits = intPart + frac.substr(0, static_cast<std::size_t>(decimals));
    bool roundUp = frac[static_cast<std::size_t>(decimals)] >= '5';
    if (roundUp) {
        int i = static_cast<int>(digits.size()) - 1;
        for (; i >= 0; --i) {
            if (digits[static_cast<std::size_t>(i)] == '9') {
                digits[static_cast<std::size_t>(i)] = '0';
            } else {
                ++digits[static_cast<std::size_t>(i)];
                break;
            }
        }
        if (i < 0) digits.insert(digits.begin(), '1');
    }

    std::size_t intLen = digits.size() - static_cast<std::size_t>(decimals);
    if (decimals == 0) return digits;
    return digits.substr(0, intLen) + "." + digits.substr(intLen);
}

}  // namespace tarvo

namespace tarvo {

bool RideEndedEarly(const CTestData& r) {
    return IsRideMode(r.m_nTestMode) && !(r.m_fDecTime > 0);
}

bool FigureMeasured(const CTestData& r, float CTestData::*figure) {
    if (!IsRideMode(r.m_nTestMode)) return true;
    const bool acceleration = r.m_fAccTime > 0;
    const bool deceleration = r.m_fDecTime > 0;
    // The acceleration's figures need its end; the deceleration's, V95 and
    // the vibration (counted from the 5 % point of the acceleration to that
    // of the deceleration) need both phases.
    for (float CTestData::*m : {&CTestData::m_fMaxAcc, &CTestData::m_fAvgAcc, &CTestData::m_fA95Acc,
                                &CTestData::m_fAccTime, &CTestData::m_fAcc5to95Time})
        if (figure == m) return acceleration;
    if (figure == &CTestData::m_fMaxSpeed) return true;
    return acceleration && deceleration;
}

std::string ShownFigure(const CTestData& record, float CTestData::*figure, int decimals) {
    return FigureMeasured(record, figure) ? FormatFigure(record.*figure, decimals) : kNotMeasured;
}

}  // namespace tarvo
