/*
 * Connects document paths on disk with the archive reader and writer, turning errno values and
 * LifStatus results into a DocResult with text for the user. Reading opens the file, takes its
 * size from fstat and hands both to LifInput, so the parser can check counts and lengths against
 * the bytes that are left. Saving runs in a fixed order: AtomicOutput::Begin, the archive through
 * LifOutput, then Commit. Each failure before Commit returns early, so Commit is not reached with
 * a partly written archive.
 */
#include "document/LifFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "document/LifArchive.h"
#include "document/SafeFile.h"
#include "platform/Messages.h"

namespace tarvo {

// Several errno values share one message: ENOTDIR, for example, is reported as a missing file and
// EROFS as denied access. Zero and unlisted codes give the fallback.
std::string FileErrorMessage(int err, const std::string& fileName, const std::string& fallback) {
    switch (err) {
        case ENOENT:
        case ENOTDIR:
        case ENAMETOOLONG:
            return Text(Msg::FileNotFound, {fileName});
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
        case ETXTBSY:
        case ELOOP:
            return Text(Msg::FileAccessDenied, {fileName});
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return Text(Msg::FileDiskFull, {fileName});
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
    if (fd < 0) return DocResult::Fail(FileErrorMessage(errno, path, Text(Msg::FileOpenFailed)));
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        // close() may overwrite errno, so the value from fstat is kept first.
        const int err = errno;
        ::close(fd);
        return DocResult::Fail(FileErrorMessage(err, path, Text(Msg::FileOpenFailed)));
    }
    if (st.st_size == 0) {
        // A file that says it is empty but has bytes to read (as those of
        // /proc do) is no document.
        char probe = 0;
        const ssize_t n = ::read(fd, &probe, 1);
        ::close(fd);
        // Both a byte read (1) and a failed read (-1) end here; only a true end of file (0) counts
        // as an empty document, which leaves list and recordCount as the caller passed them.
        if (n != 0) return DocResult::Fail(FileErrorMessage(EACCES, path, Text(Msg::FileOpenFailed)));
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
            return DocResult::Fail(Text(Msg::FileBadFormat));
        case LifStatus::IoError:
            return DocResult::Fail(FileErrorMessage(err, path, Text(Msg::FileOpenFailed)));
        case LifStatus::NoMemory:
            break;
    }
    return DocResult::Fail(Text(Msg::FileOpenFailed));
}

DocResult WriteLifFile(const std::string& userPath, const CTestDataList& list, int recordCount) {
    auto failed = [&userPath](int err) {
        return DocResult::Fail(FileErrorMessage(err, userPath, Text(Msg::FileSaveFailed)));
    };
    AtomicOutput file;
    if (int err = file.Begin(userPath, {}, 0666, AtomicOutput::Links::Follow)) return failed(err);
    RemoveStaleTemporaries(file.Target());
    {
        LifOutput out(file.Fd());
        // WriteLif ends with Flush, so every buffered byte has reached the descriptor before
        // Commit; the LifOutput destructor would not push out leftovers.
        if (!WriteLif(out, list, recordCount)) return failed(out.Error());
    }
    if (int err = file.Commit()) return failed(err);
    return DocResult::Ok();
}

}  // namespace tarvo
