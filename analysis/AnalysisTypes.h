#pragma once
// What the classic analysis works on, as plain data: the filter kernels, the
// scale factors of a calibration, the phase indices it finds and the derived
// sample arrays it writes. The functions of this folder take these
// explicitly; the form view carries them as part of its workspace.
//
// Every sample array has 80000 elements with the count in element 0 (stored
// in the element's own type) and samples in 1..count.
#include <array>

#include "document/TestData.h"
#include "document/TestMode.h"
#include "platform/LargeBuffer.h"

namespace tarvo {

using DoubleArray = std::array<double, kSampleCapacity>;
using FloatArray = std::array<float, kSampleCapacity>;

constexpr int kFirTaps = 101;
constexpr int kSincRows = 10;              // rows 1..9 are used; row 0 is unused
constexpr int kSincTaps = 51;              // taps j = -25..+25 at index j + 25
constexpr float kSamplePeriod = 0.00125f;  // s, at 800 samples per second

// The three FIR low-pass kernels (20 Hz, 80 Hz, 80 Hz) and the sinc rows that
// interpolate the metering signal to ten points per sample.
struct FilterKernels {
    int m_nFirTaps = kFirTaps;
    float m_fFir[3][kFirTaps]{};
    float m_fSinc[kSincRows][kSincTaps]{};
};

// Counts to physical values; their units depend on the test mode.
struct ScaleFactors {
    float m_fScaleAccZ = 0.0f;
    float m_fScaleVibZ = 0.0f, m_fScaleVibX = 0.0f, m_fScaleVibY = 0.0f;
};

// Sample indices of the phases of a run, as the metrics find them.
struct Phases {
    int m_nMoveStart = 0;
    int m_nAccEnd = 0;
    int m_nAcc5 = 0, m_nAcc95 = 0;
    int m_nDecStart = 0;
    int m_nDecEnd = 0;
    int m_nDec95 = 0, m_nDec5 = 0;
};

// The derived sample arrays (about 9 MB: allocate on the heap, where they get
// large pages). The members have no initialisers: an owner that needs them
// zeroed value-initialises (AnalysisCurves()), the analysis itself writes
// before it reads.
struct AnalysisCurves : LargeAllocated {
    DoubleArray m_dLowZ, m_dLowX, m_dLowY;        // 20 Hz FIR output, counts
    DoubleArray m_dBandZ, m_dBandX, m_dBandY;     // 80 Hz FIR output; [0] = filtered so far
    DoubleArray m_dTrendZ, m_dTrendX, m_dTrendY;  // 80-sample moving mean, whole counts
    FloatArray m_fAccZ;                           // m/s^2 (metering: g, 10x rate)
    FloatArray m_fSpeed;                          // m/s
    FloatArray m_fAbsSpeed;                       // scratch of the metrics
    FloatArray m_fVibZ, m_fVibX, m_fVibY;         // cm/s^2
    FloatArray m_fPeakZ, m_fPeakX, m_fPeakY;      // lists from element 0, no count
};

// What every step reads besides the samples: kernels, calibration and the
// sample period.
struct AnalysisSetup {
    const FilterKernels& kernels;
    const ScaleFactors& scale;
    float dt = kSamplePeriod;
};

}  // namespace tarvo
