#include "document/SafeFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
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

// The kernel's rule for links in shared folders: a link in a world-writable
// sticky folder is followed only when it belongs to the user or to the
// folder's owner, so that no other user can redirect a write through it.
bool MayFollowLink(const std::string& link, const struct stat& linkStat) {
    struct stat dir {};
    if (::stat(DirectoryOf(link).c_str(), &dir) != 0) return false;
    const bool shared = (dir.st_mode & S_ISVTX) && (dir.st_mode & S_IWOTH);
    return !shared || linkStat.st_uid == ::geteuid() || linkStat.st_uid == dir.st_uid;
}

// A file written through a symbolic link is written into the file the link
// points to: renaming over the link itself would leave the real file stale.
// Returns 0 with the file to write, or the errno to report: ENOENT for a
// link that leads nowhere, EACCES for one that may not be followed.
int ResolveTarget(const std::string& userPath, std::string& target) {
    target = userPath;
    for (int depth = 0; depth < 40; ++depth) {
        struct stat st {};
        if (::lstat(target.c_str(), &st) != 0)
            return depth == 0 ? 0 : ENOENT;  // new file, or a dangling link
        if (!S_ISLNK(st.st_mode)) return 0;
        if (!MayFollowLink(target, st)) return EACCES;
        std::vector<char> buffer(static_cast<size_t>(st.st_size > 0 ? st.st_size : 4095) + 1);
        const ssize_t n = ::readlink(target.c_str(), buffer.data(), buffer.size());
        if (n < 0 || static_cast<size_t>(n) >= buffer.size()) return EACCES;
        std::string next(buffer.data(), static_cast<size_t>(n));
        if (next.empty()) return ENOENT;
        if (next[0] != '/') next = DirectoryOf(target) + "/" + next;
        target = next;
    }
    return ELOOP;
}

// What the user could do to the existing file in place: write it. Replacing
// it must not do more. A link at the name (when links are not followed) is
// replaced as a name, as the user could remove it; in a shared sticky folder
// only a name of the user's own or of the folder's owner may be.
int CheckReplaceable(const std::string& path, struct stat& old, bool& exists) {
    exists = ::lstat(path.c_str(), &old) == 0;
    if (!exists) return errno == ENOENT ? 0 : errno;
    if (!MayFollowLink(path, old)) return EACCES;
    if (S_ISLNK(old.st_mode)) {
        exists = false;  // nothing of the link's is kept
        return 0;
    }
    if (!S_ISREG(old.st_mode)) return S_ISDIR(old.st_mode) ? EISDIR : EACCES;
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) return errno;
    return 0;
}

// A file of another owner or group that cannot be given back to them is not
// replaced.
int KeepOwnerAndMode(int fd, const struct stat& old) {
    struct stat now {};
    if (::fstat(fd, &now) != 0) return errno;
    if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) && ::fchown(fd, old.st_uid, old.st_gid) != 0)
        return EACCES;
    if (::fchmod(fd, old.st_mode & 07777) != 0) return errno;
    return 0;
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

int ReadSideFile(const std::string& path, size_t maxBytes, std::string& text) {
    text.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return errno == ENXIO ? kNotRegularFile : errno;
    struct stat st {};
    int err = 0;
    if (::fstat(fd, &st) != 0)
        err = errno;
    else if (!S_ISREG(st.st_mode))
        err = kNotRegularFile;
    else if (static_cast<unsigned long long>(st.st_size) > maxBytes)
        err = kFileTooLarge;
    // A file that says it is small but has more to read (as those of /proc
    // do) is cut off one byte past the bound and refused.
    // Room for what the file says it holds, grown (up to one byte past the
    // bound) for a file that holds more than it says.
    std::vector<char> buffer(err ? 0 : std::min(static_cast<size_t>(st.st_size), maxBytes) + 1);
    size_t got = 0;
    while (!err) {
        if (got == buffer.size()) {
            if (buffer.size() > maxBytes) break;
            buffer.resize(std::min(buffer.size() * 2, maxBytes + 1));
        }
        const ssize_t n = ::read(fd, buffer.data() + got, buffer.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) err = errno;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    if (!err && got > maxBytes) err = kFileTooLarge;
    if (!err) text.assign(buffer.data(), got);
    return err;
}

std::string SideFileError(int err, const std::string& path, size_t maxBytes) {
    if (err == kNotRegularFile) return "cannot read " + path + ": not a regular file";
    if (err == kFileTooLarge)
        return "cannot read " + path + ": larger than " + std::to_string(maxBytes) + " bytes";
    return "cannot read " + path + ": " + std::strerror(err);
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

namespace {

int CheckTarget(const std::string& path, const std::vector<std::string>& inputs, AtomicOutput::Links links,
                std::string& resolved, struct stat& old, bool& exists) {
    resolved = path;
    if (links == AtomicOutput::Links::Follow)
        if (int err = ResolveTarget(path, resolved)) return err;
    // The output is one of the inputs whatever name leads to it: the same
    // name, another spelling, a hard link or a link.
    struct stat target {};
    if (::stat(resolved.c_str(), &target) == 0)
        for (const std::string& input : inputs) {
            struct stat in {};
            if (::stat(input.c_str(), &in) == 0 && in.st_dev == target.st_dev && in.st_ino == target.st_ino)
                return kOutputIsInput;
        }
    return CheckReplaceable(resolved, old, exists);
}

}  // namespace

int CheckOutput(const std::string& path, const std::vector<std::string>& inputs, AtomicOutput::Links links) {
    std::string resolved;
    struct stat old {};
    bool exists = false;
    if (int err = CheckTarget(path, inputs, links, resolved, old, exists)) return err;
    // The temporary is made in the folder: it must exist and take new files.
    if (::faccessat(AT_FDCWD, DirectoryOf(resolved).c_str(), W_OK | X_OK, AT_EACCESS) != 0) return errno;
    return 0;
}

int AtomicOutput::Begin(const std::string& path, const std::vector<std::string>& inputs, mode_t mode,
                        Links links) {
    Abandon();
    struct stat old {};
    bool exists = false;
    if (int err = CheckTarget(path, inputs, links, m_path, old, exists)) return err;
    std::string name = TemporaryPrefix(m_path) + "XXXXXX";
    std::vector<char> buffer(name.begin(), name.end());
    buffer.push_back('\0');
    m_fd = ::mkostemp(buffer.data(), O_CLOEXEC);
    if (m_fd < 0) return errno;
    m_tmpPath = buffer.data();
    // Held while the write runs, so that a clean-up by another start of the
    // program never takes a temporary that is still being written.
    ::flock(m_fd, LOCK_EX | LOCK_NB);
    if (exists) {
        if (int err = KeepOwnerAndMode(m_fd, old)) {
            Abandon();
            return err;
        }
    } else {
        ::fchmod(m_fd, mode & ~CurrentUmask() & 07777);
    }
    return 0;
}

int AtomicOutput::Write(const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(m_fd, p, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return EIO;
        p += n;
        size -= static_cast<size_t>(n);
    }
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

int WriteWholeFile(const std::string& path, const std::string& bytes,
                   const std::vector<std::string>& inputs) {
    // Pictures, tables and the lift's values replace a link at their name.
    AtomicOutput file;
    if (int err = file.Begin(path, inputs)) return err;
    if (int err = file.Write(bytes.data(), bytes.size())) return err;
    return file.Commit();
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
