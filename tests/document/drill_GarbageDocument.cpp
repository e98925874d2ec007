// Drill: a 1 GB file of garbage is opened as a document (a disk image, a
// video renamed .lif). The open must fail with the format message after
// reading a little of it, not the whole gigabyte, and leave a new document.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>

#include "document/LifFile.h"
#include "document/TarvoDoc.h"
#include "tests/document/DocFixtures.h"

namespace tarvo {
namespace {

// Bytes this process has read through system calls so far.
std::int64_t BytesRead() {
    std::ifstream io("/proc/self/io");
    std::string key;
    std::int64_t value = 0;
    while (io >> key >> value)
        if (key == "rchar:") return value;
    return -1;
}

TEST(GarbageDocumentDrill, OneGigabyteOfGarbageFailsAfterReadingLittle) {
    test::TempCwd cwd;
    constexpr off_t kSize = off_t{1} << 30;
    for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        SCOPED_TRACE(seed);
        // A sparse file: the gigabyte costs no disk, its start is random.
        const std::string path = "garbage" + std::to_string(seed) + ".lif";
        {
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(::ftruncate(fd, kSize), 0);
            std::mt19937 random(seed);
            std::string front(64 * 1024, '\0');
            for (char& c : front) c = static_cast<char>(random());
            ASSERT_EQ(::pwrite(fd, front.data(), front.size(), 0), static_cast<ssize_t>(front.size()));
            ::close(fd);
        }
        CTarvoDoc doc;
        ASSERT_TRUE(doc.OnNewDocument());
        doc.m_workData.CopyFrom(*test::MakeRecord(3, 10, 10, 10));
        ASSERT_TRUE(doc.AddRecord());
        doc.m_nRecordCount = 1;

        const std::int64_t before = BytesRead();
        const auto start = std::chrono::steady_clock::now();
        const DocResult r = doc.OnOpenDocument(path);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const std::int64_t read = BytesRead() - before;

        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message, "非预期的文件格式。");
        // A refusal comes from the first bytes, never from the whole file.
        EXPECT_LT(read, 64 << 20) << "bytes read";
        // What was open before is replaced by a new document, as after any damaged file.
        EXPECT_EQ(doc.m_nRecordCount, 0);
        EXPECT_EQ(doc.m_recordList.size(), 1u);
        EXPECT_EQ(doc.GetPathName(), "");
        std::printf("garbage %u: refused after %lld bytes in %.3f s\n", seed, static_cast<long long>(read),
                    seconds);
        ::unlink(path.c_str());
    }
}

}  // namespace
}  // namespace tarvo
