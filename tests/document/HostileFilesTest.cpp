// Files a user may be handed, or that another user of the same machine may
// have laid out: none may make the program hang, take unbounded memory,
// write through a link or replace what the user could not have written.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "document/LifArchive.h"
#include "document/LifFile.h"
#include "document/PortFile.h"
#include "document/SafeFile.h"
#include "document/SensorFiles.h"
#include "document/TarvoDoc.h"
#include "tests/document/DocFixtures.h"
#include "tests/support/ChildProcess.h"

namespace tarvo {
namespace {

namespace fs = std::filesystem;
using test::MakeRecord;

constexpr uid_t kNobody = 65534;
constexpr uid_t kOtherUser = 1;  // owns nothing of the test's

// The body in a child that is killed when it takes longer than the time
// given: a blocking open fails the test instead of hanging it.
std::string RunWithin(unsigned seconds, const std::function<std::string()>& body) {
    return test::RunInChild([&] {
        ::alarm(seconds);
        return body();
    });
}

// The body as an ordinary user: nobody when the tests run as root (the
// folder must then be writable for nobody), else the user running them.
std::string RunAsUser(const std::function<std::string()>& body) {
    return test::RunInChild([&]() -> std::string {
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
            return "cannot become nobody";
        return body();
    });
}

std::string Expect(bool ok, const std::string& what) {
    return ok ? "" : what;
}

// ---- reading --------------------------------------------------------------

// A document of one record whose list refers back to it `references` times:
// each reference is two bytes of file and a whole record of memory.
std::string WithBackReferences(int references) {
    CTestDataList one;
    one.push_back(MakeRecord(1, 10, 10, 10));
    std::string bytes = EncodeLif(one, 1);
    bytes.resize(bytes.size() - 4);  // the record count
    const uint16_t count = static_cast<uint16_t>(1 + references);
    bytes[0] = static_cast<char>(count & 0xFF);
    bytes[1] = static_cast<char>(count >> 8);
    for (int i = 0; i < references; ++i) bytes += std::string("\x02\x00", 2);  // number 2: the first record
    return bytes + std::string("\x01\x00\x00\x00", 4);
}

TEST(HostileRead, BackReferencesAreBoundedByTheFileSize) {
    struct Case {
        int references;
        LifStatus expected;
    } cases[] = {
        {3, LifStatus::Ok},           // a few copies fit in four times the file and 64 MB
        {30, LifStatus::Ok},          // 31 records of 1.92 MB: 60 MB
        {40, LifStatus::BadFormat},   // 79 MB beyond 4 x 1.92 MB + 64 MB
        {400, LifStatus::BadFormat},  // 770 MB asked for by a 1.92 MB file
    };
    for (const Case& c : cases) {
        CTestDataList list;
        int count = -1;
        EXPECT_EQ(DecodeLif(WithBackReferences(c.references), list, count), c.expected) << c.references;
        if (c.expected == LifStatus::Ok) {
            ASSERT_EQ(list.size(), static_cast<size_t>(c.references + 1));
            test::ExpectSameRecord(*list.back(), *list.front());
        }
    }
}

TEST(HostileRead, NonRegularFilesAreRefusedWithoutBlocking) {
    test::TempCwd cwd;
    ASSERT_EQ(::mkfifo("fifo.lif", 0644), 0);
    fs::create_directory("folder.lif");
    struct Case {
        std::string path;
        std::string message;
    } cases[] = {
        {"fifo.lif", "对 fifo.lif 的存取被拒绝。"},
        {"folder.lif", "对 folder.lif 的存取被拒绝。"},
        {"/dev/zero", "对 /dev/zero 的存取被拒绝。"},
        // Claims a size of 0 but has bytes: no empty document either.
        {"/proc/self/status", "对 /proc/self/status 的存取被拒绝。"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RunWithin(5,
                            [&] {
                                CTarvoDoc doc;
                                doc.m_nRecordCount = 7;
                                DocResult r = doc.OnOpenDocument(c.path);
                                if (r.ok || r.message != c.message) return "open gave: " + r.message;
                                // Refused before reading: the document stays as it was.
                                return Expect(doc.m_nRecordCount == 7 && doc.GetPathName().empty(),
                                              "document changed");
                            }),
                  "")
            << c.path;
    }
}

TEST(HostileRead, OwnSmallFilesThatAreFifosNeitherBlockNorGetReplaced) {
    test::TempCwd cwd;
    for (const char* name : {"SensorsZ.TXT", "SensorsX.TXT", "SensorsY.TXT", "Comport.TXT"})
        ASSERT_EQ(::mkfifo(name, 0644), 0);
    EXPECT_EQ(RunWithin(5,
                        [] {
                            CTarvoDoc doc;
                            if (!doc.OnNewDocument()) return std::string("no new document");
                            if (doc.m_workData.m_fCoefZ != 1.0f) return std::string("coefficient not 1.0");
                            if (doc.m_strSensorFileError.find("对 SensorsZ.TXT 的存取被拒绝。") ==
                                std::string::npos)
                                return "message: " + doc.m_strSensorFileError;
                            if (ReadPortFile() != 1) return std::string("port not 1");
                            WritePortFile(3);
                            return std::string();
                        }),
              "");
    for (const char* name : {"SensorsZ.TXT", "Comport.TXT"}) EXPECT_TRUE(fs::is_fifo(name)) << name;
}

// ---- the program's own small files ----------------------------------------

TEST(HostileOwnFiles, AreNeverWrittenThroughALink) {
    test::TempCwd cwd;
    test::WriteFile("victim", "precious contents");
    struct Case {
        const char* name;
        std::function<void()> write;
    } cases[] = {
        {"Comport.TXT", [] { WritePortFile(3); }},
        {"SensorsZ.TXT", [] { EXPECT_NE(OverwriteSensorFileStart("SensorsZ.TXT", "0.987"), 0); }},
        {"SensorsX.TXT", [] { EXPECT_EQ(CreateSensorFile("SensorsX.TXT"), EACCES); }},
    };
    for (const Case& c : cases) {
        fs::create_symlink("victim", c.name);
        c.write();
        EXPECT_EQ(test::ReadFile("victim"), "precious contents") << c.name;
        EXPECT_TRUE(fs::is_symlink(c.name)) << c.name;
    }
    // A dangling link is not made into a file either.
    fs::create_symlink("nowhere", "SensorsY.TXT");
    EXPECT_NE(CreateSensorFile("SensorsY.TXT"), 0);
    EXPECT_FALSE(fs::exists("nowhere"));
}

TEST(HostileOwnFiles, ReadOnlyCommandsMakeNone) {
    test::TempCwd cwd;
    SetOwnFilesReadOnly(true);
    CTarvoDoc doc;
    EXPECT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(ReadPortFile(), 1);
    WritePortFile(4);
    SetOwnFilesReadOnly(false);
    EXPECT_TRUE(doc.m_strSensorFileError.empty());
    EXPECT_TRUE(fs::is_empty(cwd.Dir()));
}

// ---- saving ---------------------------------------------------------------

class HostileSave : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(doc.OnNewDocument());
        fs::permissions(cwd.Dir(), fs::perms::all);  // nobody may make files here
    }
    test::TempCwd cwd;
    CTarvoDoc doc;
};

// What the user could not have written in place is not replaced by a save
// either, and a replaced file keeps its owner.
TEST_F(HostileSave, FilesTheUserMayNotWriteAreNotReplaced) {
    const bool root = ::geteuid() == 0;
    struct Case {
        std::string name;
        fs::perms mode;
        uid_t owner;  // -1: the user saving
        bool needsRoot;
    } cases[] = {
        {"own-readonly.lif", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
         static_cast<uid_t>(-1), false},
        {"root-444.lif", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read, 0, true},
        {"other-666.lif",
         fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::group_write |
             fs::perms::others_read | fs::perms::others_write,
         kOtherUser, true},
    };
    for (const Case& c : cases) {
        if (c.needsRoot && !root) continue;
        test::WriteFile(c.name, "earlier");
        const uid_t owner = c.owner != static_cast<uid_t>(-1) ? c.owner : (root ? kNobody : ::geteuid());
        if (root) {
            ASSERT_EQ(::chown(c.name.c_str(), owner, static_cast<gid_t>(-1)), 0);
        }
        fs::permissions(c.name, c.mode);
        EXPECT_EQ(RunAsUser([&] {
                      DocResult r = doc.OnSaveDocument(c.name);
                      return Expect(!r.ok && r.message == "对 " + c.name + " 的存取被拒绝。",
                                    "saved: " + r.message);
                  }),
                  "")
            << c.name;
        EXPECT_EQ(test::ReadFile(c.name), "earlier") << c.name;
        struct stat st {};
        ASSERT_EQ(::stat(c.name.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, owner) << c.name;
    }
    // A file the user may write is replaced and keeps mode and owner.
    test::WriteFile("mine.lif", "earlier");
    fs::permissions("mine.lif", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    if (root) {
        ASSERT_EQ(::chown("mine.lif", kNobody, kNobody), 0);
    }
    EXPECT_EQ(RunAsUser([&] { return Expect(doc.OnSaveDocument("mine.lif").ok, "not saved"); }), "");
    struct stat st {};
    ASSERT_EQ(::stat("mine.lif", &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(st.st_size, 1920158);
    if (root) {
        EXPECT_EQ(st.st_uid, kNobody);
    }
}

TEST_F(HostileSave, LinksAreFollowedOnlyWhereNoOtherUserCouldHaveLaidThem) {
    test::WriteFile("target.lif", "earlier");
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown("target.lif", kNobody, kNobody), 0);
    }
    // The user's own link in the user's folder: saved into its target.
    fs::create_symlink("target.lif", "own-link.lif");
    EXPECT_EQ(RunAsUser([&] { return Expect(doc.OnSaveDocument("own-link.lif").ok, "not saved"); }), "");
    EXPECT_TRUE(fs::is_symlink("own-link.lif"));
    EXPECT_EQ(fs::file_size("target.lif"), 1920158u);

    // A dangling link is reported, not replaced by a file.
    fs::create_symlink("nowhere.lif", "dangling.lif");
    DocResult r = doc.OnSaveDocument("dangling.lif");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "没有找到 dangling.lif。");
    EXPECT_TRUE(fs::is_symlink("dangling.lif"));
    EXPECT_FALSE(fs::exists("nowhere.lif"));

    // Another user's link in a shared sticky folder is not followed.
    if (::geteuid() != 0) {
        GTEST_SKIP() << "another user's link needs root to lay out";
    }
    fs::create_directory("shared");
    fs::permissions("shared", fs::perms::all | fs::perms::sticky_bit);
    test::WriteFile("victim.lif", "earlier");
    fs::permissions("victim.lif", fs::perms::all);
    fs::create_symlink(fs::absolute("victim.lif"), "shared/trap.lif");
    ASSERT_EQ(::lchown("shared/trap.lif", kOtherUser, kOtherUser), 0);
    EXPECT_EQ(RunAsUser([&] {
                  DocResult s = doc.OnSaveDocument("shared/trap.lif");
                  return Expect(!s.ok && s.message == "对 shared/trap.lif 的存取被拒绝。",
                                "saved: " + s.message);
              }),
              "");
    EXPECT_EQ(test::ReadFile("victim.lif"), "earlier");
}

TEST_F(HostileSave, TemporaryNamesCannotBeForeseenAndStaleOnesGo) {
    // Every name of the old pattern taken beforehand: the save still works.
    for (int n = 0; n < 100; ++n)
        test::WriteFile("d.lif.tmp" + std::to_string(::getpid()) + "-" + std::to_string(n), "");
    ASSERT_TRUE(doc.OnSaveDocument("d.lif").ok);

    // Temporaries of killed saves: those older than a day go with the next
    // save, fresh ones (a save may be running) and other files stay.
    const auto old = std::chrono::system_clock::now() - std::chrono::hours(25);
    const std::string stale[] = {"d.lif.tmpAb3xYz", "d.lif.tmp123-4"};
    const std::string kept[] = {"d.lif.tmpFresh1", "d.lif.tmp", "d.lif.tmpnotatemp", "e.lif.tmp123-4"};
    for (const std::string& name : stale) test::WriteFile(name, "x");
    for (const std::string& name : kept) test::WriteFile(name, "x");
    for (const std::string& name : {stale[0], stale[1], kept[2], kept[3]}) {
        const timeval times[2] = {{std::chrono::system_clock::to_time_t(old), 0},
                                  {std::chrono::system_clock::to_time_t(old), 0}};
        ASSERT_EQ(::utimes(name.c_str(), times), 0);
    }
    ASSERT_TRUE(doc.OnSaveDocument("d.lif").ok);
    for (const std::string& name : stale) EXPECT_FALSE(fs::exists(name)) << name;
    for (const std::string& name : kept) EXPECT_TRUE(fs::exists(name)) << name;
}

}  // namespace
}  // namespace tarvo
