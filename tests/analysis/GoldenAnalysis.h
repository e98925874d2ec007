#pragma once
// One record analysed as a finished run, written out as text: every figure
// as its bit pattern, every phase index, and a fingerprint of each derived
// curve over its defined range.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>

#include "analysis/Numeric.h"
#include "analysis/RecordAnalysis.h"

namespace tarvo::test {

// FNV-1a over the bytes of elements from..to of an array.
template <typename T, std::size_t N>
std::uint64_t Fingerprint(const std::array<T, N>& a, int from, int to) {
    std::uint64_t h = 1469598103934665603ull;
    for (int i = std::max(from, 0); i <= std::min(to, static_cast<int>(N) - 1); ++i) {
        unsigned char b[sizeof(T)];
        std::memcpy(b, &a[static_cast<std::size_t>(i)], sizeof(T));
        for (unsigned char c : b) h = (h ^ c) * 1099511628211ull;
    }
    return h;
}

inline std::string Bits(float v) {
    std::uint32_t u;
    std::memcpy(&u, &v, sizeof u);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%08x (%.9g)", u, static_cast<double>(v));
    return buf;
}

inline void DescribePhases(std::ostream& out, const Phases& w) {
    out << "phases " << w.m_nMoveStart << ' ' << w.m_nAccEnd << ' ' << w.m_nAcc5 << ' ' << w.m_nAcc95 << ' '
        << w.m_nDecStart << ' ' << w.m_nDecEnd << ' ' << w.m_nDec95 << ' ' << w.m_nDec5 << '\n';
}

// The derived curves over what is defined.
inline void DescribeDerived(std::ostream& out, const AnalysisCurves& w, int mode) {
    const int derived = BoundedCount(w.m_fAccZ[0]);
    out << std::hex << "acc " << derived << ' ' << Fingerprint(w.m_fAccZ, 1, derived) << '\n';
    if (mode == 1 || mode == 2) {
        const int speed = BoundedCount(w.m_fSpeed[0]);
        out << "speed " << speed << ' ' << Fingerprint(w.m_fSpeed, 1, speed) << '\n';
    }
    if (mode == 1)
        out << "vib " << Fingerprint(w.m_fVibZ, 1, derived) << ' ' << Fingerprint(w.m_fVibX, 1, derived)
            << ' ' << Fingerprint(w.m_fVibY, 1, derived) << '\n';
    out << std::dec;
}

// The working record's samples (drift-corrected by the analysis).
inline void DescribeSamples(std::ostream& out, const CTestData& work) {
    const int nz = SampleCount(work.m_dSampleZ[0]);
    const int nx = SampleCount(work.m_dSampleX[0]);
    const int ny = SampleCount(work.m_dSampleY[0]);
    out << std::hex << "samples " << nz << ' ' << nx << ' ' << ny << ' '
        << Fingerprint(work.m_dSampleZ, 1, nz) << ' ' << Fingerprint(work.m_dSampleX, 1, nx) << ' '
        << Fingerprint(work.m_dSampleY, 1, ny) << '\n'
        << std::dec;
}

inline void DescribeFigures(std::ostream& out, const CTestData& work) {
    for (int i = 0; i < CTestData::kFigureCount; ++i)
        out << CTestData::kFigureNames[i] << ' ' << Bits(work.Figure(i)) << '\n';
}

// The record analysed by the analysis functions alone, on curves whose
// memory holds garbage (every byte 0xff, a NaN in every element): what the
// analysis reads, it must have written first.
inline std::string DescribePlainAnalysis(const CTestData& record) {
    std::ostringstream out;
    auto work = std::make_unique<CTestData>(record);
    ClassicAnalysis a;
    a.curves.reset(new AnalysisCurves);
    std::memset(static_cast<void*>(a.curves.get()), 0xff, sizeof(AnalysisCurves));
    AnalyseStoredRecord(*work, a);
    out << "run\n";
    DescribeFigures(out, *work);
    DescribePhases(out, a.phases);
    DescribeSamples(out, *work);
    DescribeDerived(out, *a.curves, work->m_nTestMode);
    return out.str();
}

}  // namespace tarvo::test
