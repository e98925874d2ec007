// Drill: the program starts in a directory where nothing can be created (a
// read-only medium, or a folder the user may not write). The new document
// still comes up, the coefficients stay 1.0 and the user is told which
// sensor file could not be made; files that are there are still read.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>

#include "document/TarvoDoc.h"
#include "tests/document/DocFixtures.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FakeForm.h"
#include "view/TarvoView.h"

namespace tarvo {
namespace {

namespace fs = std::filesystem;

const char kDenied[] =
    "对 SensorsZ.TXT 的存取被拒绝。传感器系数按 1.000 计算。\n"
    "对 SensorsX.TXT 的存取被拒绝。传感器系数按 1.000 计算。\n"
    "对 SensorsY.TXT 的存取被拒绝。传感器系数按 1.000 计算。";

// Starts a new document and its view in the current directory; "" when the
// behaviour held.
std::string StartInUnwritableDirectory(bool withYFile) {
    CTarvoDoc doc;
    if (!doc.OnNewDocument()) return "the new document failed";
    const CTestData& w = doc.m_workData;
    if (withYFile) {
        const std::string expected =
            "对 SensorsZ.TXT 的存取被拒绝。传感器系数按 1.000 计算。\n"
            "对 SensorsX.TXT 的存取被拒绝。传感器系数按 1.000 计算。";
        if (doc.m_strSensorFileError != expected) return "message: " + doc.m_strSensorFileError;
        if (w.m_fCoefY != 0.987f) return "the Y file that exists was not read";
    } else {
        if (doc.m_strSensorFileError != kDenied) return "message: " + doc.m_strSensorFileError;
        if (w.m_fCoefY != 1.0f) return "coefficient Y is not 1.0";
    }
    if (w.m_fCoefZ != 1.0f || w.m_fCoefX != 1.0f) return "coefficients Z/X are not 1.0";
    if (fs::exists("SensorsZ.TXT") || fs::exists("SensorsX.TXT")) return "a sensor file appeared";

    // The view reads the port file: none can be made, port 1 it is.
    test::FakeForm form;
    auto view = std::make_unique<CTarvoView>(doc, form);
    if (view->m_nComPort != 1) return "port " + std::to_string(view->m_nComPort) + " instead of 1";
    // Typing a coefficient finds no file to write: told, nothing changes.
    form.texts[1024] = "0.995";
    view->OnChangeCoefZ();
    if (form.messages.size() != 1 || form.messages[0] != "没有找到 SensorsZ.TXT。")
        return "edit message: " + (form.messages.empty() ? std::string("none") : form.messages[0]);
    if (w.m_fCoefZ != 1.0f) return "the typed coefficient was taken without its file";
    return "";
}

class SensorFilesDrill : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        // The child may run as an ordinary user: it must reach the folder.
        ::chmod(cwd.Dir().c_str(), 0755);
        dir = fs::path(cwd.Dir()) / "site";
        fs::create_directory(dir);
        if (GetParam()) test::WriteFile(dir + "/SensorsY.TXT", "0.987");
        ::chmod(dir.c_str(), 0777);
    }
    test::TempCwd cwd;
    std::string dir;
};

// A folder the user may read but not write. Root writes anywhere, so the
// child becomes an ordinary user first.
TEST_P(SensorFilesDrill, FolderWithoutWritePermission) {
    const std::string result = test::RunInChild([&]() -> std::string {
        if (::chmod(dir.c_str(), 0555) != 0) return "chmod failed";
        if (::geteuid() == 0) {
            const gid_t nogroup = 65534;
            const uid_t nobody = 65534;
            if (::setgroups(0, nullptr) != 0 || ::setgid(nogroup) != 0 || ::setuid(nobody) != 0)
                return "cannot become an ordinary user";
        }
        if (::chdir(dir.c_str()) != 0) return "chdir failed";
        return StartInUnwritableDirectory(GetParam());
    });
    EXPECT_EQ(result, "");
}

// A read-only file system (a write-protected card): refused even to root.
TEST_P(SensorFilesDrill, ReadOnlyFileSystem) {
    const std::string result = test::RunInChild([&]() -> std::string {
        if (std::string why = test::EnterPrivateMountTable(); !why.empty()) return why;
        if (::mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
            ::mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
            return std::string("cannot mount the folder read-only: ") + std::strerror(errno);
        if (::chdir(dir.c_str()) != 0) return "chdir failed";
        return StartInUnwritableDirectory(GetParam());
    });
    EXPECT_EQ(result, "");
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutAnExistingFile, SensorFilesDrill, ::testing::Bool());

}  // namespace
}  // namespace tarvo
