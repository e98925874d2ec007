// Files a user may be handed, or that another user of the same machine may
// have laid out: none may make the program hang, take unbounded memory,
// write through a link or replace what the user could not have written.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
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

// Empty slots are two bytes of file each but cost every reader of the list
// again: they take from the same budget as everything else the file asks
// for.
TEST(HostileRead, EmptySlotsAreBoundedByTheSameBudget) {
    for (const auto& [empty, expected] :
         {std::pair{1000, LifStatus::Ok}, std::pair{4000000, LifStatus::BadFormat}}) {
        CTestDataList written;
        written.push_back(MakeRecord(1, 10, 10, 10));
        written.resize(static_cast<size_t>(empty) + 1);
        CTestDataList list;
        int count = -1;
        EXPECT_EQ(DecodeLif(EncodeLif(written, 1), list, count), expected) << empty;
        if (expected == LifStatus::Ok) {
            EXPECT_EQ(list.size(), written.size());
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

// A coefficient scales every figure of its axis: one that is not a finite
// positive number is refused with a message naming the file, the default
// 1.000 applies, and the file is left for the user to correct.
TEST(HostileOwnFiles, SensorCoefficientsThatAreNotFinitePositiveAreRefused) {
    test::TempCwd cwd;
    const struct {
        const char* text;
        float coefficient;
        bool refused;
    } cases[] = {
        {"1e39 ", 1.0f, true}, {"nan  ", 1.0f, true}, {"-1.00", 1.0f, true},    {"0.000", 1.0f, true},
        {"abcde", 1.0f, true}, {"inf  ", 1.0f, true}, {"0.995", 0.995f, false}, {"1e-3x", 0.001f, false},
    };
    for (const auto& c : cases) {
        test::WriteFile("SensorsZ.TXT", c.text);
        test::WriteFile("SensorsX.TXT", "1.000");
        test::WriteFile("SensorsY.TXT", "1.000");
        CTarvoDoc doc;
        ASSERT_TRUE(doc.OnNewDocument());
        EXPECT_EQ(doc.m_workData.m_fCoefZ, c.coefficient) << c.text;
        EXPECT_EQ(doc.m_strSensorFileError,
                  c.refused ? "SensorsZ.TXT 中的传感器系数不是正数。传感器系数按 1.000 计算。" : "")
            << c.text;
        EXPECT_EQ(test::ReadFile("SensorsZ.TXT"), c.text);
    }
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

// ---- every other output ---------------------------------------------------

// Pictures, reports, tables and the lift's values go through the same writer
// as the document: never onto a file being read (whatever name leads to it),
// never onto a FIFO, a device or a folder, never through another user's name
// in a shared folder, and what it may not write it leaves as it was.
TEST_F(HostileSave, OutputsRefuseInputsDevicesAndWhatTheUserCouldNotWrite) {
    const bool root = ::geteuid() == 0;
    test::WriteFile("in.lif", "document");
    fs::create_hard_link("in.lif", "hard.png");
    fs::create_symlink("in.lif", "soft.png");
    ASSERT_EQ(::mkfifo("fifo.png", 0666), 0);
    fs::create_directory("folder.png");
    test::WriteFile("readonly.png", "earlier");
    fs::create_directory("shared");
    fs::permissions("shared", fs::perms::all | fs::perms::sticky_bit);
    test::WriteFile("victim", "earlier");
    fs::permissions("victim", fs::perms::all);
    fs::create_symlink(fs::absolute("victim"), "shared/trap.png");
    test::WriteFile("shared/theirs.png", "earlier");
    fs::permissions("shared/theirs.png", fs::perms::all);
    if (root) {
        ASSERT_EQ(::chown("readonly.png", kNobody, kNobody), 0);
        ASSERT_EQ(::lchown("shared/trap.png", kOtherUser, kOtherUser), 0);
        ASSERT_EQ(::chown("shared/theirs.png", kOtherUser, kOtherUser), 0);
    }
    fs::permissions("readonly.png", fs::perms::owner_read | fs::perms::group_read);
    struct Case {
        std::string target;
        int err;
    } cases[] = {
        {"in.lif", kOutputIsInput},    {"./in.lif", kOutputIsInput}, {"hard.png", kOutputIsInput},
        {"soft.png", kOutputIsInput},  {"fifo.png", EACCES},         {"/dev/null", EACCES},
        {"folder.png", EISDIR},        {"readonly.png", EACCES},     {"shared/trap.png", EACCES},
        {"shared/theirs.png", EACCES},
    };
    for (const Case& c : cases) {
        if (!root && c.target.rfind("shared/", 0) == 0) continue;  // another user's names need root
        EXPECT_EQ(RunWithin(10,
                            [&] {
                                return RunAsUser([&] {
                                    const int err = WriteWholeFile(c.target, "picture", {"in.lif"});
                                    return Expect(err == c.err, "error " + std::to_string(err));
                                });
                            }),
                  "")
            << c.target;
    }
    EXPECT_EQ(test::ReadFile("in.lif"), "document");
    EXPECT_TRUE(fs::is_fifo("fifo.png"));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_EQ(test::ReadFile("victim"), "earlier");
    EXPECT_TRUE(fs::is_symlink("shared/trap.png"));
    EXPECT_EQ(test::ReadFile("readonly.png"), "earlier");
    for (const auto& e : fs::recursive_directory_iterator(cwd.Dir()))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();

    // Written: a new file, and one the user may write, which keeps its mode.
    test::WriteFile("mine.png", "earlier");
    fs::permissions("mine.png", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    if (root) {
        ASSERT_EQ(::chown("mine.png", kNobody, kNobody), 0);
    }
    EXPECT_EQ(RunAsUser([&] {
                  return Expect(WriteWholeFile("mine.png", "picture", {"in.lif"}) == 0 &&
                                    WriteWholeFile("new.png", "picture", {"in.lif"}) == 0,
                                "not written");
              }),
              "");
    EXPECT_EQ(test::ReadFile("mine.png"), "picture");
    EXPECT_EQ(test::ReadFile("new.png"), "picture");
    EXPECT_EQ(fs::status("mine.png").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// A write that fails at its end (a full disk) is reported and leaves the
// earlier file and no temporary.
TEST_F(HostileSave, AFailedWriteIsReportedAndChangesNothing) {
    test::WriteFile("out.svg", "earlier");
    EXPECT_EQ(test::RunInChild([] {
                  ::signal(SIGXFSZ, SIG_IGN);
                  const rlimit limit{4096, 4096};
                  ::setrlimit(RLIMIT_FSIZE, &limit);
                  const int err = WriteWholeFile("out.svg", std::string(100000, 'x'));
                  return Expect(err == EFBIG, "error " + std::to_string(err));
              }),
              "");
    EXPECT_EQ(test::ReadFile("out.svg"), "earlier");
    for (const auto& e : fs::directory_iterator(cwd.Dir()))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

}  // namespace
}  // namespace tarvo
