#include "document/SafeFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace tarvo {

namespace {

std::atomic<bool> g_ownFilesReadOnly{false};

// Keeps fd only when it is a regular file, then switches it to blocking mode.
int KeepRegular(int fd) {
    if (fd < 0) {
        // O_NONBLOCK on a FIFO opened for writing without a reader, O_NOFOLLOW
        // on a link: the name is not a file this program may use.
        if (errno == ENXIO || errno == ELOOP) errno = EACCES;
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int err = S_ISREG(st.st_mode) ? errno : EACCES;
        ::close(fd);
        errno = err;
        return -1;
    }
    const int fl = ::fcntl(fd, F_GETFL);
    if (fl >= 0) ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
    return fd;
}

std::string DirectoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

mode_t CurrentUmask() {
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

void SyncDirectory(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);  // the rename is already done; a failure here changes nothing for the user
    ::close(fd);
}

// The rest of a temporary's name after the prefix: six letters and digits
// (this program's saves), or "<pid>-<n>" (saves of earlier versions).
bool IsTemporarySuffix(const std::string& s) {
    bool alnum = s.size() == 6;
    for (char c : s) alnum = alnum && std::isalnum(static_cast<unsigned char>(c));
    if (alnum) return true;
    const size_t dash = s.find('-');
    if (dash == std::string::npos || dash == 0 || dash + 1 == s.size()) return false;
    for (size_t i = 0; i < s.size(); ++i)
        if (i != dash && !std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    return true;
}

}  // namespace

int OpenRegularFile(const std::string& path, int flags) {
    return KeepRegular(::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
}

int OpenOwnFile(const char* name, int flags, mode_t mode) {
    return KeepRegular(::open(name, flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode));
}

void SetOwnFilesReadOnly(bool readOnly) {
    g_ownFilesReadOnly = readOnly;
}

bool OwnFilesReadOnly() {
    return g_ownFilesReadOnly;
}

bool SameFile(const std::string& a, const std::string& b) {
    struct stat sa {
    }, sb{};
    if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

std::string TemporaryPrefix(const std::string& path) {
    return path + ".tmp";
}

AtomicOutput::~AtomicOutput() {
    Abandon();
}

int AtomicOutput::Begin(const std::string& path, mode_t mode) {
    Abandon();
    m_path = path;
    std::string name = TemporaryPrefix(path) + "XXXXXX";
    std::vector<char> buffer(name.begin(), name.end());
    buffer.push_back('\0');
    m_fd = ::mkostemp(buffer.data(), O_CLOEXEC);
    if (m_fd < 0) return errno;
    m_tmpPath = buffer.data();
    // Held while the save runs, so that a clean-up by another start of the
    // program never takes a temporary that is still being written.
    ::flock(m_fd, LOCK_EX | LOCK_NB);
    ::fchmod(m_fd, mode & ~CurrentUmask() & 07777);
    return 0;
}

int AtomicOutput::Commit() {
    int err = 0;
    if (m_fd >= 0) {
        if (::fsync(m_fd) != 0) err = errno;
        if (::close(m_fd) != 0 && !err) err = errno;
        m_fd = -1;
    }
    if (!err && ::rename(m_tmpPath.c_str(), m_path.c_str()) != 0) err = errno;
    if (err) {
        Abandon();
        return err;
    }
    m_tmpPath.clear();
    SyncDirectory(DirectoryOf(m_path));
    return 0;
}

void AtomicOutput::Abandon() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    if (!m_tmpPath.empty()) ::unlink(m_tmpPath.c_str());
    m_tmpPath.clear();
}

int RemoveStaleTemporaries(const std::string& path, long maxAgeSeconds) {
    const std::string dir = DirectoryOf(path);
    const std::string prefix = TemporaryPrefix(BaseName(path));
    DIR* d = ::opendir(dir.c_str());
    if (!d) return 0;
    const int dirFd = ::dirfd(d);
    const time_t now = ::time(nullptr);
    int removed = 0;
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        if (!IsTemporarySuffix(name.substr(prefix.size()))) continue;
        const int fd =
            ::openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        const bool stale = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
                           now - st.st_mtime > maxAgeSeconds && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        if (stale) {
            // The name must still be the file inspected.
            struct stat again {};
            if (::fstatat(dirFd, name.c_str(), &again, AT_SYMLINK_NOFOLLOW) == 0 &&
                again.st_ino == st.st_ino && again.st_dev == st.st_dev &&
                ::unlinkat(dirFd, name.c_str(), 0) == 0)
                ++removed;
        }
        ::close(fd);
    }
    ::closedir(d);
    return removed;
}

}  // namespace tarvo
