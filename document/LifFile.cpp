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

std::string OutputErrorMessage(int err, const std::string& fileName, const std::string& fallback) {
    if (err == kOutputIsInput) return fileName + " is the document being read; choose another output file";
    return FileErrorMessage(err, fileName, fallback);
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
    AtomicOutput file;
    if (int err = file.Begin(userPath, {}, 0666, AtomicOutput::Links::Follow)) return failed(err);
    RemoveStaleTemporaries(file.Target());
    {
        LifOutput out(file.Fd());
        if (!WriteLif(out, list, recordCount)) return failed(out.Error());
    }
    if (int err = file.Commit()) return failed(err);
    return DocResult::Ok();
}

}  // namespace tarvo
