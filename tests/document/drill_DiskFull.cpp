// Drill: the disk fills while a document is saved. A small file system of
// its own (a 4 MB tmpfs in a private mount table) holds the earlier file of
// one record; saving two records over it cannot fit. The save must say the
// disk is full, leave the earlier file byte for byte, leave no temporary
// behind, and keep every record in memory so that a save elsewhere works.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>

#include <filesystem>
#include <functional>
#include <string>

#include "document/LifFile.h"
#include "document/TarvoDoc.h"
#include "tests/document/DocFixtures.h"
#include "tests/support/ChildProcess.h"

namespace tarvo {
namespace {

namespace fs = std::filesystem;

// What the drill checks, once the place to save is ready; "" when all held.
// roomAgain runs before the save elsewhere (a lifted limit).
std::string SaveOntoAFullDisk(const std::string& dir, const std::string& elsewhere,
                              const std::function<void()>& roomAgain = {}) {
    CTarvoDoc doc;
    if (!doc.OnNewDocument()) return "no new document";
    doc.m_workData.CopyFrom(*test::MakeRecord(1, 3000, 3000, 3000));
    doc.m_recordList.clear();
    if (!doc.AddRecord()) return "no record";
    doc.m_nRecordCount = 1;

    const std::string path = dir + "/ride.lif";
    const DocResult first = doc.OnSaveDocument(path);
    if (!first.ok) return "the first save failed: " + first.message;
    const std::string earlier = test::ReadFile(path);

    // A second run is recorded; the disk has no room for both.
    doc.m_workData.CopyFrom(*test::MakeRecord(2, 5000, 5000, 5000));
    if (!doc.AddRecord()) return "no second record";
    doc.m_nRecordCount = 2;
    doc.SetModifiedFlag();
    const DocResult full = doc.OnSaveDocument(path);
    if (full.ok) return "a save onto the full disk reported success";
    const std::string expected = "在存取 " + path + " 时磁盘已满。";
    if (full.message != expected) return "message \"" + full.message + "\" instead of \"" + expected + "\"";
    if (test::ReadFile(path) != earlier) return "the earlier file changed";
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename() != "ride.lif") return "left behind: " + e.path().string();
    if (!doc.IsModified()) return "the document no longer counts as modified";
    if (doc.GetPathName() != path) return "the document's path changed";

    // Nothing recorded is lost: the same document saves elsewhere in full.
    if (roomAgain) roomAgain();
    const std::string rescue = elsewhere + "/rescued.lif";
    const DocResult saved = doc.OnSaveDocument(rescue);
    if (!saved.ok) return "the save elsewhere failed: " + saved.message;
    CTarvoDoc back;
    if (!back.OnOpenDocument(rescue).ok) return "the rescued file does not open";
    if (back.m_nRecordCount != 2 || back.m_recordList.size() != 2) return "the rescued file lacks records";
    if (back.m_recordList[1]->m_dSampleZ[0] != 5000) return "the second record's samples are not intact";
    // And the earlier file still opens as it was.
    CTarvoDoc old;
    if (!old.OnOpenDocument(path).ok || old.m_nRecordCount != 1) return "the earlier file no longer opens";
    return "";
}

class DiskFullDrill : public ::testing::Test {
protected:
    test::TempCwd cwd;  // the sensor files of the new documents land here
};

TEST_F(DiskFullDrill, SmallFileSystemFillsDuringTheSave) {
    const std::string mnt = fs::current_path() / "small";
    const std::string elsewhere = fs::current_path();
    fs::create_directory(mnt);
    const std::string result = test::RunInChild([&]() -> std::string {
        if (std::string why = test::EnterPrivateMountTable(); !why.empty()) return why;
        // One record takes 1.92 MB: one fits, two do not.
        if (::mount("tarvo-drill", mnt.c_str(), "tmpfs", 0, "size=4m") != 0)
            return std::string("cannot mount a small tmpfs: ") + std::strerror(errno);
        return SaveOntoAFullDisk(mnt, elsewhere);
    });
    EXPECT_EQ(result, "");
}

// The same where no file system can be made: a file-size limit cuts the
// write short as a full disk would (the process is not killed for it).
TEST_F(DiskFullDrill, FileSizeLimitCutsTheSaveShort) {
    const std::string dir = fs::current_path() / "limited";
    const std::string elsewhere = fs::current_path() / "roomy";
    fs::create_directory(dir);
    fs::create_directory(elsewhere);
    const std::string result = test::RunInChild([&]() -> std::string {
        ::signal(SIGXFSZ, SIG_IGN);
        // Enough for the earlier file, not for the new one; the rescue copy
        // is written after the limit is lifted.
        rlimit limit{3u << 20, RLIM_INFINITY};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return "no file-size limit";
        return SaveOntoAFullDisk(dir, elsewhere, [] {
            rlimit none{RLIM_INFINITY, RLIM_INFINITY};
            ::setrlimit(RLIMIT_FSIZE, &none);
        });
    });
    EXPECT_EQ(result, "");
}

}  // namespace
}  // namespace tarvo
