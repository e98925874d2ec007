#pragma once
// Shared pieces of the document tests: records with recognisable contents,
// a private current directory, and whole-file reads.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "document/TarvoDoc.h"
#include "document/TestData.h"

namespace tarvo::test {

// A record whose every member differs from its neighbours', with n samples
// per channel and values beyond the counts as well.
inline std::unique_ptr<CTestData> MakeRecord(int seed, int nZ, int nX, int nY) {
    auto r = std::make_unique<CTestData>();
    r->SetDefaults();
    r->m_strTestMass = std::to_string(seed) + "kg";
    r->m_strPlace = "\xca\xd4\xd1\xe9";  // "试验" in GBK
    r->m_nTestMode = seed % 2 ? 1 : 5;
    r->m_fCoefZ = 0.987f + seed;
    r->m_fCoefX = 1.013f;
    r->m_fCoefY = -0.0f;
    r->m_fGravity = 9.81f;
    r->m_nFullScaleZ = 4096 + seed;
    r->m_nFullScaleX = -7;
    r->m_nFullScaleY = 2147483647;
    for (int i = 0; i < CTestData::kFigureCount; ++i) r->Figure(i) = seed * 100.0f + i * 0.1f;
    for (int i = 1; i < kSampleCapacity; ++i) {
        r->m_dSampleZ[i] = seed * 1e6 + i;
        r->m_dSampleX[i] = -(seed * 1e6 + i) / 3.0;
        r->m_dSampleY[i] = i * 4.9e-324;  // denormals: no conversion may flush them
    }
    r->m_dSampleZ[0] = nZ;
    r->m_dSampleX[0] = nX;
    r->m_dSampleY[0] = nY;
    return r;
}

template <typename T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Every member of two records, bit for bit.
inline void ExpectSameRecord(const CTestData& a, const CTestData& b) {
    EXPECT_EQ(a.m_strText1, b.m_strText1);
    EXPECT_EQ(a.m_strText4, b.m_strText4);
    EXPECT_EQ(a.m_strPlace, b.m_strPlace);
    EXPECT_EQ(a.m_strTestDate, b.m_strTestDate);
    EXPECT_EQ(a.m_strTestMass, b.m_strTestMass);
    EXPECT_EQ(a.m_strStartFloor, b.m_strStartFloor);
    EXPECT_EQ(a.m_strTargetFloor, b.m_strTargetFloor);
    EXPECT_EQ(a.m_strText2, b.m_strText2);
    EXPECT_EQ(a.m_strText3, b.m_strText3);
    EXPECT_EQ(a.m_nTestMode, b.m_nTestMode);
    EXPECT_TRUE(SameBits(a.m_fCoefZ, b.m_fCoefZ));
    EXPECT_TRUE(SameBits(a.m_fCoefX, b.m_fCoefX));
    EXPECT_TRUE(SameBits(a.m_fCoefY, b.m_fCoefY));
    EXPECT_TRUE(SameBits(a.m_fGravity, b.m_fGravity));
    EXPECT_EQ(a.m_nFullScaleZ, b.m_nFullScaleZ);
    EXPECT_EQ(a.m_nFullScaleX, b.m_nFullScaleX);
    EXPECT_EQ(a.m_nFullScaleY, b.m_nFullScaleY);
    for (int i = 0; i < CTestData::kFigureCount; ++i)
        EXPECT_TRUE(SameBits(a.Figure(i), b.Figure(i))) << CTestData::kFigureNames[i];
    EXPECT_TRUE(SameBits(a.m_dSampleZ, b.m_dSampleZ));
    EXPECT_TRUE(SameBits(a.m_dSampleX, b.m_dSampleX));
    EXPECT_TRUE(SameBits(a.m_dSampleY, b.m_dSampleY));
}

// Runs a test in a fresh directory of its own as the current directory (the
// sensor files live there) and puts the old one back afterwards.
class TempCwd {
public:
    TempCwd() {
        m_old = std::filesystem::current_path();
        char tmpl[] = "/tmp/tarvo-doc-XXXXXX";
        m_dir = mkdtemp(tmpl);
        std::filesystem::current_path(m_dir);
    }
    ~TempCwd() {
        std::filesystem::current_path(m_old);
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    TempCwd(const TempCwd&) = delete;
    TempCwd& operator=(const TempCwd&) = delete;
    const std::string& Dir() const { return m_dir; }

private:
    std::filesystem::path m_old;
    std::string m_dir;
};

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace tarvo::test
