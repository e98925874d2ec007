#pragma once
// Stored runs for the comparison tests: simulated trips and sines, as
// records and as .lif files.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "document/TarvoDoc.h"
#include "simulation/SyntheticRecord.h"

namespace tarvo::test {

// A jerk-limited trip stored as a ride record, calibrated with coefficient 1.
inline std::unique_ptr<CTestData> RideRecord(double distance, int direction, double restBefore = 1.5,
                                             std::uint64_t seed = 1) {
    sim::RideScenario ride;
    ride.distance = distance;
    ride.direction = direction;
    ride.restBefore = restBefore;
    ride.restAfter = 4.0;
    auto r = std::make_unique<CTestData>();
    r->SetDefaults();
    sim::StoreTrace(*r, sim::MakeRide(ride, seed), 1);
    r->m_fCoefZ = r->m_fCoefX = r->m_fCoefY = 1.0f;
    r->m_strTestDate = "2024-05-0" + std::to_string(seed % 10);
    return r;
}

// The default simulated brake test stored as a fall record, coefficient 1.
inline std::unique_ptr<CTestData> FallRecord() {
    auto r = std::make_unique<CTestData>();
    r->SetDefaults();
    sim::StoreTrace(*r, sim::MakeFall(sim::FallScenario{}, 4), 2);
    r->m_fCoefZ = r->m_fCoefX = r->m_fCoefY = 1.0f;
    return r;
}

// A steady sine of hz and amplitude (m/s^2) on one axis, the others still,
// as counts of a ride record (coefficient 1, 4096 counts per g).
inline std::unique_ptr<CTestData> SineRecord(char axis, double hz, double amplitude, int samples) {
    auto r = std::make_unique<CTestData>();
    r->SetDefaults();
    r->m_nTestMode = 1;
    r->m_fCoefZ = r->m_fCoefX = r->m_fCoefY = 1.0f;
    r->m_fGravity = 9.81f;
    r->m_nFullScaleZ = r->m_nFullScaleX = r->m_nFullScaleY = 4096;
    SampleArray& a = axis == 'z' ? r->m_dSampleZ : axis == 'x' ? r->m_dSampleX : r->m_dSampleY;
    const double countsPerUnit = 4096.0 / static_cast<double>(9.81f);
    r->m_dSampleZ[0] = r->m_dSampleX[0] = r->m_dSampleY[0] = samples;
    for (int i = 1; i <= samples; ++i)
        a[static_cast<std::size_t>(i)] =
            amplitude * countsPerUnit * std::sin(2.0 * 3.14159265358979323846 * hz * (i - 1) / 800.0);
    return r;
}

// Writes the records into a new .lif file; false when it cannot be saved.
inline bool SaveRecords(const std::string& path, const std::vector<const CTestData*>& records) {
    CTarvoDoc doc;
    doc.OnNewDocument();
    doc.DeleteRecord(0);
    for (const CTestData* r : records) {
        doc.m_workData.CopyFrom(*r);
        doc.AddRecord();
    }
    doc.m_nRecordCount = static_cast<int>(records.size());
    return doc.OnSaveDocument(path).ok;
}

}  // namespace tarvo::test
