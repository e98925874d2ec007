// Reading a document for a listing: everything but the samples beyond the
// counts, from a file (passed over by moving its offset), a pipe (read and
// dropped) and memory; a document cut short fails as a full read does.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <thread>

#include "document/LifArchive.h"
#include "document/LifFile.h"
#include "platform/Messages.h"
#include "tests/document/DocFixtures.h"

namespace tarvo {
namespace {

using test::MakeRecord;

std::string ThreeRecords() {
    CTestDataList list;
    list.push_back(MakeRecord(1, 1200, 1200, 1200));
    list.push_back(nullptr);
    list.push_back(MakeRecord(2, 79999, 30, 0));
    list.push_back(MakeRecord(3, 5, 6, 7));
    list[3]->m_strText3 = std::string(70000, 'q');
    return EncodeLif(list, 3);
}

// The listing's record with the full read's samples beyond element 0 filled
// in must be the full read's record to the bit.
void ExpectSameListing(const CTestDataList& full, CTestDataList& listing) {
    ASSERT_EQ(listing.size(), full.size());
    for (size_t i = 0; i < full.size(); ++i) {
        ASSERT_EQ(!listing[i], !full[i]) << i;
        if (!full[i]) continue;
        CTestData& got = *listing[i];
        std::copy(full[i]->m_dSampleZ.begin() + 1, full[i]->m_dSampleZ.end(), got.m_dSampleZ.begin() + 1);
        std::copy(full[i]->m_dSampleX.begin() + 1, full[i]->m_dSampleX.end(), got.m_dSampleX.begin() + 1);
        std::copy(full[i]->m_dSampleY.begin() + 1, full[i]->m_dSampleY.end(), got.m_dSampleY.begin() + 1);
        test::ExpectSameRecord(*full[i], got);
    }
}

// Reads bytes through a pipe, whose size is unknown and which cannot seek.
LifStatus ReadThroughPipe(const std::string& bytes, CTestDataList& list, int& count) {
    int fds[2];
    if (::pipe(fds) != 0) return LifStatus::IoError;
    std::thread writer([&] {
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fds[1], bytes.data() + done, bytes.size() - done);
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        ::close(fds[1]);
    });
    LifInput in(fds[0], LifInput::kUnknownSize);
    const LifStatus status = ReadLif(in, list, count, LifSamples::CountsOnly);
    // Whatever the reader left unread goes, so the writer can finish.
    char sink[4096];
    while (::read(fds[0], sink, sizeof sink) > 0) {
    }
    writer.join();
    ::close(fds[0]);
    return status;
}

TEST(LifListing, ReadsAllButTheSamplesFromAFileAPipeAndMemory) {
    test::TempCwd cwd;
    const std::string bytes = ThreeRecords();
    CTestDataList full;
    int fullCount = -1;
    ASSERT_EQ(DecodeLif(bytes, full, fullCount), LifStatus::Ok);
    test::WriteFile("three.lif", bytes);

    LifFileContents file;
    ASSERT_TRUE(ReadLifFile("three.lif", file, LifSamples::CountsOnly).ok);
    EXPECT_EQ(file.recordCount, fullCount);
    ExpectSameListing(full, file.list);

    CTestDataList piped;
    int pipedCount = -1;
    ASSERT_EQ(ReadThroughPipe(bytes, piped, pipedCount), LifStatus::Ok);
    EXPECT_EQ(pipedCount, fullCount);
    ExpectSameListing(full, piped);

    CTestDataList memory;
    int memoryCount = -1;
    LifInput in(bytes);
    ASSERT_EQ(ReadLif(in, memory, memoryCount, LifSamples::CountsOnly), LifStatus::Ok);
    EXPECT_EQ(memoryCount, fullCount);
    ExpectSameListing(full, memory);
}

TEST(LifListing, ADocumentCutShortFailsLikeAFullRead) {
    test::TempCwd cwd;
    const std::string bytes = ThreeRecords();
    // Inside the first and the last sample block, just before the last
    // record's final sample, and in the record count.
    for (size_t cut : {size_t{40000}, bytes.size() - 1000000, bytes.size() - 5, bytes.size() - 2}) {
        const std::string part = bytes.substr(0, cut);
        test::WriteFile("cut.lif", part);
        LifFileContents file;
        const DocResult read = ReadLifFile("cut.lif", file, LifSamples::CountsOnly);
        EXPECT_FALSE(read.ok) << cut;
        EXPECT_EQ(read.message, Text(Msg::FileBadFormat)) << cut;

        CTestDataList list;
        int count = -1;
        EXPECT_EQ(ReadThroughPipe(part, list, count), LifStatus::BadFormat) << cut;
        LifInput in(part);
        EXPECT_EQ(ReadLif(in, list, count, LifSamples::CountsOnly), LifStatus::BadFormat) << cut;
    }
}

}  // namespace
}  // namespace tarvo
