#pragma once
// Opening and writing files a user may have been handed, or that another user
// on the same machine may have prepared: never blocking on a FIFO or device,
// never writing the program's own small files through a symbolic link, and
// replacing a file only the way the user could have written it in place.
#include <sys/types.h>

#include <string>
#include <vector>

namespace tarvo {

// Opens path with the given access flags (O_RDONLY, O_RDWR, ...) without
// blocking, and keeps it only when it is a regular file. Anything else (a
// FIFO, a device, a directory) is refused with EACCES, so that the usual
// "access denied" message names it. Returns the descriptor, in blocking mode,
// or -1 with errno set.
int OpenRegularFile(const std::string& path, int flags);

// The program's own small files of the current folder ("Comport.TXT" and
// the sensor files): as OpenRegularFile, but a symbolic link is never
// followed and O_CREAT may be given (the file is then made with mode).
int OpenOwnFile(const char* name, int flags, mode_t mode = 0644);

// Every file read besides the document (sidecars, limits, the sensor and
// port files, lists handed to the program) is read whole through here: a
// regular file only, as found on the open descriptor, opened without
// blocking, and no more than maxBytes. Returns 0, an errno, kNotRegularFile
// or kFileTooLarge.
inline constexpr int kNotRegularFile = -2;
inline constexpr int kFileTooLarge = -3;
int ReadSideFile(const std::string& path, size_t maxBytes, std::string& text);
// The message for a failed ReadSideFile, naming the file.
std::string SideFileError(int err, const std::string& path, size_t maxBytes);

// Read-only commands create and change none of the program's own files.
void SetOwnFilesReadOnly(bool readOnly);
bool OwnFilesReadOnly();

// True when both names lead to the same file (device and inode, links
// followed); false when either does not exist.
bool SameFile(const std::string& a, const std::string& b);

// The one way this program writes a file (documents, reports, pictures,
// tables, the lift's values): written beside its final name and renamed over
// it only when complete, so a failed or interrupted write leaves whatever was
// there before and no partial file. Before anything is written the target is
// checked: it must not be one of the files being read (the same inode,
// whatever name leads to it); a link at the name is replaced, or followed
// (documents, which are saved where the link leads) only where the kernel's
// rule for shared sticky folders would follow it; an existing target must be
// a regular file the user may write (never a FIFO, device or directory) and
// keeps its owner and mode or is not replaced. The temporary is created
// exclusively under an unpredictable name.
class AtomicOutput {
public:
    AtomicOutput() = default;
    ~AtomicOutput();  // a temporary not committed is removed
    AtomicOutput(const AtomicOutput&) = delete;
    AtomicOutput& operator=(const AtomicOutput&) = delete;

    // Checks path and creates the temporary (mode: what a new file gets
    // before the umask). inputs are the files the command reads. Returns 0,
    // the errno of the failure, or kOutputIsInput.
    enum class Links { Replace, Follow };
    int Begin(const std::string& path, const std::vector<std::string>& inputs = {}, mode_t mode = 0666,
              Links links = Links::Replace);
    int Fd() const { return m_fd; }
    const std::string& TemporaryPath() const { return m_tmpPath; }
    // The file that will be replaced (path with its links resolved).
    const std::string& Target() const { return m_path; }
    // Closes the descriptor (when the caller wrote through a stream of its
    // own that closed it, call Release() first).
    void Release() { m_fd = -1; }
    // Writes all of data; 0 or the errno.
    int Write(const void* data, size_t size);
    // Flushes to the disk and renames over path. Returns 0 or the errno.
    int Commit();
    // Removes the temporary.
    void Abandon();

private:
    std::string m_path;
    std::string m_tmpPath;
    int m_fd = -1;
};

// Returned by AtomicOutput::Begin for an output that is one of the inputs.
inline constexpr int kOutputIsInput = -1;

// Whether AtomicOutput::Begin would accept path (and its folder takes new
// files), without creating anything: for a command to find out before a
// long piece of work. Returns 0, the errno or kOutputIsInput.
int CheckOutput(const std::string& path, const std::vector<std::string>& inputs = {},
                AtomicOutput::Links links = AtomicOutput::Links::Replace);

// Writes bytes to path through AtomicOutput. Returns 0, the errno or
// kOutputIsInput.
int WriteWholeFile(const std::string& path, const std::string& bytes,
                   const std::vector<std::string>& inputs = {});

// The prefix of the temporaries of a save of path ("d.lif" -> "d.lif.tmp").
std::string TemporaryPrefix(const std::string& path);
// Removes temporaries that earlier saves of path left behind (killed before
// they could clean up): this user's regular files of the temporary patterns
// beside path, older than maxAgeSeconds and not in use by a save running now.
// Returns how many were removed.
int RemoveStaleTemporaries(const std::string& path, long maxAgeSeconds = 24L * 3600);

}  // namespace tarvo
