#pragma once
// One stored run of the lift: the test information typed on the form, the
// sensor calibration in force, the figures of the analysis and the three raw
// sample channels. Texts are kept as the GBK bytes they were read or typed
// with, so a file read and written again is byte-identical.
#include <array>
#include <string>
#include <vector>

#include "platform/LargeBuffer.h"

namespace tarvo {

constexpr int kSampleCapacity = 80000;  // element 0 holds the sample count
constexpr int kMaxSamples = kSampleCapacity - 1;

// The collector's nominal counts per g: what a freshly started program
// assumes before a preparation has measured the real ones, and what a record
// that carries none (a new document's placeholder) is calibrated with.
constexpr int kNominalCountsPerG = 4096;

using SampleArray = std::array<double, kSampleCapacity>;

class CTestData : public LargeAllocated {
public:
    // Strings empty, numbers zero (files written straight after a new
    // document carry these values, so they are defined).
    CTestData();

    // For the file reader, which overwrites every sample straight away: as
    // above but the sample arrays are left unset, saving a pass over 1.9 MB.
    struct SamplesUnset {};
    explicit CTestData(SamplesUnset) {}

    // The values a new document's working record starts with.
    void SetDefaults();

    // Copies every member (texts, mode, calibration, full-scale counts,
    // figures and all sample elements).
    void CopyFrom(const CTestData& other);

    // Texts, as GBK bytes.
    std::string m_strText1;
    std::string m_strTestMass;
    std::string m_strTestDate;
    std::string m_strStartFloor;
    std::string m_strTargetFloor;
    std::string m_strText2;
    std::string m_strText3;
    std::string m_strText4;
    std::string m_strPlace;

    float m_fCoefZ = 0.0f;
    float m_fCoefX = 0.0f;
    float m_fCoefY = 0.0f;
    float m_fGravity = 0.0f;

    // The 18 figures; their meaning depends on the test mode.
    float m_fAccTime = 0.0f;
    float m_fDecTime = 0.0f;
    float m_fAcc5to95Time = 0.0f;
    float m_fDec95to5Time = 0.0f;
    float m_fMaxSpeed = 0.0f;
    float m_fV95 = 0.0f;
    float m_fMaxAcc = 0.0f;
    float m_fMaxDec = 0.0f;
    float m_fAvgAcc = 0.0f;
    float m_fAvgDec = 0.0f;
    float m_fA95Acc = 0.0f;
    float m_fA95Dec = 0.0f;
    float m_fVibMaxZ = 0.0f;
    float m_fVibA95Z = 0.0f;
    float m_fVibMaxX = 0.0f;
    float m_fVibA95X = 0.0f;
    float m_fVibMaxY = 0.0f;
    float m_fVibA95Y = 0.0f;

    int m_nTestMode = 0;
    int m_nFullScaleZ = 0;
    int m_nFullScaleX = 0;
    int m_nFullScaleY = 0;

    // Zeroed by the default constructor.
    SampleArray m_dSampleZ;
    SampleArray m_dSampleX;
    SampleArray m_dSampleY;

    // The 18 figures in declaration (and file) order, for loops and reports.
    static constexpr int kFigureCount = 18;
    static float CTestData::*const kFigureMembers[kFigureCount];
    static const char* const kFigureNames[kFigureCount];
    float& Figure(int i) { return this->*kFigureMembers[i]; }
    float Figure(int i) const { return this->*kFigureMembers[i]; }
};

}  // namespace tarvo
