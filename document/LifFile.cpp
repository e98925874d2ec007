#include "document/LifFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "document/LifArchive.h"
#include "document/SafeFile.h"

namespace tarvo {

namespace {

std::string Fill(const char* pattern, const std::string& fileName) {
    std::string text = pattern;
    return text.replace(text.find("%1"), 2, fileName);
}

std::string DirectoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// The kernel's rule for links in shared folders: a link in a world-writable
// sticky folder is followed only when it belongs to the user or to the
// folder's owner, so that no other user can redirect a save through it.
bool MayFollowLink(const std::string& link, const struct stat& linkStat) {
    struct stat dir {};
    if (::stat(DirectoryOf(link).c_str(), &dir) != 0) return false;
    const bool shared = (dir.st_mode & S_ISVTX) && (dir.st_mode & S_IWOTH);
    return !shared || linkStat.st_uid == ::geteuid() || linkStat.st_uid == dir.st_uid;
}

// A document opened through a symbolic link is saved into the file the link
// points to: renaming over the link itself would leave the real file stale.
// Returns 0 with the file to write, or the errno to report: ENOENT for a
// link that leads nowhere, EACCES for one that may not be followed.
int SaveTarget(const std::string& userPath, std::string& target) {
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
// it must not do more. A file of another owner or group that cannot be given
// back to them is not replaced either.
int CheckReplaceable(const std::string& path, struct stat& old, bool& exists) {
    exists = ::stat(path.c_str(), &old) == 0;
    if (!exists) return errno == ENOENT ? 0 : errno;
    if (!S_ISREG(old.st_mode)) return S_ISDIR(old.st_mode) ? EISDIR : EACCES;
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) return errno;
    return 0;
}

int KeepOwnerAndMode(int fd, const struct stat& old) {
    struct stat now {};
    if (::fstat(fd, &now) != 0) return errno;
    if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) && ::fchown(fd, old.st_uid, old.st_gid) != 0)
        return EACCES;
    ::fchmod(fd, old.st_mode & 07777);
    return 0;
}

}  // namespace

std::string FileErrorMessage(int err, const std::string& fileName, const std::string& fallback) {
    switch (err) {
        case ENOENT:
        case ENOTDIR:
        case ENAMETOOLONG:
            return Fill("没有找到 %1。", fileName);
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
        case ETXTBSY:
        case ELOOP:
            return Fill("对 %1 的存取被拒绝。", fileName);
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return Fill("在存取 %1 时磁盘已满。", fileName);
        default:
            return fallback;
    }
}

DocResult ReadLifFile(const std::string& path, LifFileContents& contents, LifSamples samples) {
    // Not blocking on a FIFO or device, which is no document either.
    int fd = OpenRegularFile(path, O_RDONLY);
    if (fd < 0) return DocResult::Fail(FileErrorMessage(errno, path, kMsgOpenFailed));
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        return DocResult::Fail(FileErrorMessage(err, path, kMsgOpenFailed));
    }
    if (st.st_size == 0) {
        // A file that says it is empty but has bytes to read (as those of
        // /proc do) is no document.
        char probe = 0;
        const ssize_t n = ::read(fd, &probe, 1);
        ::close(fd);
        if (n != 0) return DocResult::Fail(FileErrorMessage(EACCES, path, kMsgOpenFailed));
        contents.opened = true;
        contents.emptyFile = true;
        return DocResult::Ok();
    }
    contents.opened = true;
    LifInput in(fd, static_cast<uint64_t>(st.st_size));
    LifStatus status = ReadLif(in, contents.list, contents.recordCount, samples);
    int err = in.Error();
    ::close(fd);
    switch (status) {
        case LifStatus::Ok:
            return DocResult::Ok();
        case LifStatus::BadFormat:
            return DocResult::Fail(kMsgBadFormat);
        case LifStatus::IoError:
            return DocResult::Fail(FileErrorMessage(err, path, kMsgOpenFailed));
        case LifStatus::NoMemory:
            break;
    }
    return DocResult::Fail(kMsgOpenFailed);
}

DocResult WriteLifFile(const std::string& userPath, const CTestDataList& list, int recordCount) {
    auto failed = [&userPath](int err) {
        return DocResult::Fail(FileErrorMessage(err, userPath, kMsgSaveFailed));
    };
    std::string path;
    if (int err = SaveTarget(userPath, path)) return failed(err);
    struct stat old {};
    bool exists = false;
    if (int err = CheckReplaceable(path, old, exists)) return failed(err);

    RemoveStaleTemporaries(path);
    AtomicOutput file;
    if (int err = file.Begin(path)) return failed(err);
    // A document saved over an existing file keeps its owner and permissions.
    if (exists)
        if (int err = KeepOwnerAndMode(file.Fd(), old)) return failed(err);

    {
        LifOutput out(file.Fd());
        if (!WriteLif(out, list, recordCount)) return failed(out.Error());
    }
    if (int err = file.Commit()) return failed(err);
    return DocResult::Ok();
}

}  // namespace tarvo
