/*
 * Sets up, resets and copies the record of one run, and gives its 18 figures an index.
 * Construction zeroes everything, while a reset rewrites only texts, mode, calibration and sample
 * counts. Figures and full-scale counts therefore keep their old values through a reset.
 */
#include "document/TestData.h"

#include <ctime>

#include "document/TestMode.h"

namespace tarvo {

// Must stay in step with kFigureNames: index 4 is m_fMaxSpeed in both. All entries are floats, so
// a swapped pair still compiles.
float CTestData::*const CTestData::kFigureMembers[kFigureCount] = {
    &CTestData::m_fAccTime,  &CTestData::m_fDecTime, &CTestData::m_fAcc5to95Time, &CTestData::m_fDec95to5Time,
    &CTestData::m_fMaxSpeed, &CTestData::m_fV95,     &CTestData::m_fMaxAcc,       &CTestData::m_fMaxDec,
    &CTestData::m_fAvgAcc,   &CTestData::m_fAvgDec,  &CTestData::m_fA95Acc,       &CTestData::m_fA95Dec,
    &CTestData::m_fVibMaxZ,  &CTestData::m_fVibA95Z, &CTestData::m_fVibMaxX,      &CTestData::m_fVibA95X,
    &CTestData::m_fVibMaxY,  &CTestData::m_fVibA95Y,
};

const char* const CTestData::kFigureNames[kFigureCount] = {
    "m_fAccTime", "m_fDecTime", "m_fAcc5to95Time", "m_fDec95to5Time", "m_fMaxSpeed", "m_fV95",
    "m_fMaxAcc",  "m_fMaxDec",  "m_fAvgAcc",       "m_fAvgDec",       "m_fA95Acc",   "m_fA95Dec",
    "m_fVibMaxZ", "m_fVibA95Z", "m_fVibMaxX",      "m_fVibA95X",      "m_fVibMaxY",  "m_fVibA95Y",
};

// The arrays have no initialiser in the class, so without these fills their elements would be
// indeterminate.
CTestData::CTestData() {
    m_dSampleZ.fill(0.0);
    m_dSampleX.fill(0.0);
    m_dSampleY.fill(0.0);
}

namespace {

// Today's local date as the form shows it, e.g. "2024.03.07".
std::string TodayText() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y.%m.%d", &local);
    return buf;
}

}  // namespace

void CTestData::SetDefaults() {
    m_strText1.clear();
    m_strText4.clear();
    m_strPlace.clear();
    m_strTestDate = TodayText();
    m_nTestMode = kModeRide;
    m_strTestMass = "1000kg";
    m_strStartFloor = "1";
    m_strTargetFloor = "10";
    m_strText2 = "30";
    m_strText3 = "ISO";
    m_fCoefZ = 1.0f;
    m_fCoefX = 1.0f;
    m_fCoefY = 1.0f;
    m_fGravity = 9.81f;
    // Element 0 is the count, so zero empties a channel without touching the 79,999 elements
    // behind it.
    m_dSampleZ[0] = 0.0;
    m_dSampleX[0] = 0.0;
    m_dSampleY[0] = 0.0;
}

void CTestData::CopyFrom(const CTestData& other) {
    // Memberwise assignment copies all 1.92 MB of samples, however few are counted.
    if (this != &other) *this = other;
}

}  // namespace tarvo
