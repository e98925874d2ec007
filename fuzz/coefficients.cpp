// The sensor coefficient files as a new document reads them, and the
// coefficient edits writing them: arbitrary file contents for the three axes,
// then arbitrary edit texts whose coefficient must be what the file then holds.
#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "document/TarvoDoc.h"
#include "tests/support/FakeForm.h"
#include "view/TarvoView.h"

namespace {

const char* const kFiles[3] = {"SensorsZ.TXT", "SensorsX.TXT", "SensorsY.TXT"};
constexpr int kEdits[3] = {1024, 1026, 1027};

struct Fixture {
    Fixture() {
        char dir[] = "/tmp/tarvo-fuzz-coef-XXXXXX";
        if (!::mkdtemp(dir) || ::chdir(dir) != 0) std::abort();
        view = std::make_unique<tarvo::CTarvoView>(doc, form);
    }
    tarvo::CTarvoDoc doc;
    tarvo::test::FakeForm form;
    std::unique_ptr<tarvo::CTarvoView> view;
};

void WriteAll(const char* name, const std::string& bytes) {
    const int fd = ::open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) std::abort();
    if (!bytes.empty() && ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        std::abort();
    ::close(fd);
}

bool SameFloat(float a, float b) {
    return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

// Input: six parts separated by 0xff bytes: three file contents (an absent
// part: no file) and three edit texts.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Fixture* f = new Fixture;
    if (size > 256) return 0;
    std::string parts[6];
    bool present[6] = {};
    int k = 0;
    present[0] = true;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0xff) {
            if (++k == 6) break;
            present[k] = true;
            continue;
        }
        parts[k].push_back(static_cast<char>(data[i]));
    }
    for (int a = 0; a < 3; ++a) {
        if (present[a])
            WriteAll(kFiles[a], parts[a]);
        else
            ::unlink(kFiles[a]);
    }
    if (!f->doc.OnNewDocument()) std::abort();
    // The directory is writable: the only complaint is a coefficient that is
    // not a finite positive number, which leaves 1.000.
    if (!f->doc.m_strSensorFileError.empty() &&
        f->doc.m_strSensorFileError.find("中的传感器系数不是正数") == std::string::npos)
        std::abort();
    const float read[3] = {f->doc.m_workData.m_fCoefZ, f->doc.m_workData.m_fCoefX,
                           f->doc.m_workData.m_fCoefY};
    for (int a = 0; a < 3; ++a)
        if (!present[a] && read[a] != 1.0f) std::abort();

    // The edits: the file then starts with the five characters taken, and a
    // new document reads back the coefficient the edit set.
    for (int a = 0; a < 3; ++a) {
        if (!present[3 + a]) continue;
        f->form.texts[kEdits[a]] = parts[3 + a];
        switch (a) {
            case 0:
                f->view->OnChangeCoefZ();
                break;
            case 1:
                f->view->OnChangeCoefX();
                break;
            default:
                f->view->OnChangeCoefY();
                break;
        }
    }
    const float set[3] = {f->doc.m_workData.m_fCoefZ, f->doc.m_workData.m_fCoefX, f->doc.m_workData.m_fCoefY};
    if (!f->doc.OnNewDocument()) std::abort();
    const float back[3] = {f->doc.m_workData.m_fCoefZ, f->doc.m_workData.m_fCoefX,
                           f->doc.m_workData.m_fCoefY};
    for (int a = 0; a < 3; ++a) {
        if (!present[3 + a]) continue;
        const bool usable = std::isfinite(set[a]) && set[a] > 0.0f;
        if (!SameFloat(usable ? set[a] : 1.0f, back[a])) std::abort();
    }
    for (float r : read)
        if (!(std::isfinite(r) && r > 0.0f)) std::abort();  // never a coefficient that is not one
    return 0;
}
