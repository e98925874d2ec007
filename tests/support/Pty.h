#pragma once
// A pseudo-terminal held open for a test: its slave side stands for a serial
// device file (/dev/pts/N) whose mode and group the test may change.
#include <fcntl.h>
#include <grp.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace tarvo::test {

class Pty {
public:
    Pty() {
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0) return;
        if (const char* name = ::ptsname(m_master)) m_slave = name;
    }
    ~Pty() {
        if (m_master >= 0) ::close(m_master);
    }
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    bool Ok() const { return !m_slave.empty(); }
    const std::string& Slave() const { return m_slave; }

    // Mode of the slave's device file; as root also its group (dialout, as a
    // serial adapter's) when that group exists.
    bool Restrict(mode_t mode) const {
        if (::geteuid() == 0)
            if (const group* g = ::getgrnam("dialout"))
                (void)::chown(m_slave.c_str(), static_cast<uid_t>(-1), g->gr_gid);
        return ::chmod(m_slave.c_str(), mode) == 0;
    }
    // The name of the group owning the slave's device file.
    std::string GroupName() const {
        struct stat st {};
        if (::stat(m_slave.c_str(), &st) != 0) return {};
        const group* g = ::getgrgid(st.st_gid);
        return g ? g->gr_name : std::to_string(st.st_gid);
    }

private:
    int m_master = -1;
    std::string m_slave;
};

// Makes a forked child an ordinary user when it runs as root (root opens any
// device file whatever its mode). Returns "" or why it could not.
inline std::string BecomeOrdinaryUser() {
    if (::geteuid() != 0) return "";
    const gid_t nogroup = 65534;
    const uid_t nobody = 65534;
    if (::setgroups(0, nullptr) != 0 || ::setgid(nogroup) != 0 || ::setuid(nobody) != 0)
        return "cannot become an ordinary user";
    return "";
}

}  // namespace tarvo::test
