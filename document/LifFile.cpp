#include "document/LifFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>

#include "document/LifArchive.h"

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

// A name beside the target that no other save (of this or another process)
// is using.
int CreateTemporaryBeside(const std::string& path, std::string& tmpPath) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        tmpPath = path + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        int fd = ::open(tmpPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

void SyncDirectory(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);  // the rename is already done; a failure here changes nothing for the user
    ::close(fd);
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
            return Fill("对 %1 的存取被拒绝。", fileName);
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return Fill("在存取 %1 时磁盘已满。", fileName);
        default:
            return fallback;
    }
}

DocResult ReadLifFile(const std::string& path, LifFileContents& contents) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return DocResult::Fail(FileErrorMessage(errno, path, kMsgOpenFailed));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        int err = S_ISDIR(st.st_mode) ? EISDIR : errno;
        ::close(fd);
        return DocResult::Fail(FileErrorMessage(err, path, kMsgOpenFailed));
    }
    contents.opened = true;
    if (S_ISREG(st.st_mode) && st.st_size == 0) {
        ::close(fd);
        contents.emptyFile = true;
        return DocResult::Ok();
    }
    LifInput in(fd, S_ISREG(st.st_mode) ? static_cast<uint64_t>(st.st_size) : LifInput::kUnknownSize);
    LifStatus status = ReadLif(in, contents.list, contents.recordCount);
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

// A document opened through a symbolic link is saved into the file the link
// points to: renaming over the link itself would leave the real file stale.
std::string SaveTarget(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved) return path;  // a dangling link is replaced by the document
    std::string target = resolved;
    std::free(resolved);
    return target;
}

DocResult WriteLifFile(const std::string& userPath, const CTestDataList& list, int recordCount) {
    const std::string path = SaveTarget(userPath);
    std::string tmpPath;
    int fd = CreateTemporaryBeside(path, tmpPath);
    if (fd < 0) return DocResult::Fail(FileErrorMessage(errno, userPath, kMsgSaveFailed));

    // A document saved over an existing file keeps that file's permissions.
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::fchmod(fd, old.st_mode & 07777);

    int err = 0;
    {
        LifOutput out(fd);
        if (!WriteLif(out, list, recordCount)) err = out.Error();
    }
    if (!err && ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && !err) err = errno;
    if (!err && ::rename(tmpPath.c_str(), path.c_str()) != 0) err = errno;
    if (err) {
        ::unlink(tmpPath.c_str());
        return DocResult::Fail(FileErrorMessage(err, userPath, kMsgSaveFailed));
    }
    SyncDirectory(DirectoryOf(path));
    return DocResult::Ok();
}

}  // namespace tarvo
