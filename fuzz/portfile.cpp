// The port file "Comport.TXT" as the program reads it at start-up, with
// arbitrary contents, followed by a write of a port over it (as after a
// search) and a second read, which must give that port back.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "document/TarvoDoc.h"
#include "tests/support/FakeForm.h"
#include "view/TarvoView.h"

namespace {

struct Fixture {
    Fixture() {
        char dir[] = "/tmp/tarvo-fuzz-port-XXXXXX";
        if (!::mkdtemp(dir) || ::chdir(dir) != 0) std::abort();
        view = std::make_unique<tarvo::CTarvoView>(doc, form);
    }
    tarvo::CTarvoDoc doc;
    tarvo::test::FakeForm form;
    std::unique_ptr<tarvo::CTarvoView> view;
};

void WriteAll(const char* name, const uint8_t* data, size_t size) {
    const int fd = ::open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) std::abort();
    if (size && ::write(fd, data, size) != static_cast<ssize_t>(size)) std::abort();
    ::close(fd);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Fixture* f = new Fixture;
    if (size > 64) return 0;  // only the first bytes are ever read
    if (size == 0) {
        ::unlink("Comport.TXT");  // first start: the file is made
    } else {
        WriteAll("Comport.TXT", data, size);
    }
    f->view->ReadPortFile();
    const int port = f->view->m_nComPort;
    if (size == 0 && port != 1) std::abort();
    // The program itself only ever writes a port its search found (1..29);
    // each must read back as itself over whatever the file held.
    const int written = 1 + (port % 29 + 29) % 29;
    f->view->WritePortFile(written);
    f->view->m_nComPort = -12345;
    f->view->ReadPortFile();
    if (f->view->m_nComPort != written) std::abort();
    return 0;
}
