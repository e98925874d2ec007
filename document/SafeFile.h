#pragma once
// Opening and writing files a user may have been handed, or that another user
// on the same machine may have prepared: never blocking on a FIFO or device,
// never writing the program's own small files through a symbolic link, and
// replacing a file only the way the user could have written it in place.
#include <sys/types.h>

#include <string>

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

// Read-only commands create and change none of the program's own files.
void SetOwnFilesReadOnly(bool readOnly);
bool OwnFilesReadOnly();

// True when both names lead to the same file (device and inode, links
// followed); false when either does not exist.
bool SameFile(const std::string& a, const std::string& b);

// An output file written beside its final name and renamed over it only when
// complete: a failed or interrupted write leaves whatever was there before
// and no partial file. The temporary gets an unpredictable name.
class AtomicOutput {
public:
    AtomicOutput() = default;
    ~AtomicOutput();  // a temporary not committed is removed
    AtomicOutput(const AtomicOutput&) = delete;
    AtomicOutput& operator=(const AtomicOutput&) = delete;

    // Creates the temporary beside path (mode: what a new file gets before
    // the umask). Returns 0 or the errno of the failure.
    int Begin(const std::string& path, mode_t mode = 0666);
    int Fd() const { return m_fd; }
    const std::string& TemporaryPath() const { return m_tmpPath; }
    // Closes the descriptor (when the caller wrote through a stream of its
    // own that closed it, call Release() first).
    void Release() { m_fd = -1; }
    // Flushes to the disk and renames over path. Returns 0 or the errno.
    int Commit();
    // Removes the temporary.
    void Abandon();

private:
    std::string m_path;
    std::string m_tmpPath;
    int m_fd = -1;
};

// The prefix of the temporaries of a save of path ("d.lif" -> "d.lif.tmp").
std::string TemporaryPrefix(const std::string& path);
// Removes temporaries that earlier saves of path left behind (killed before
// they could clean up): this user's regular files of the temporary patterns
// beside path, older than maxAgeSeconds and not in use by a save running now.
// Returns how many were removed.
int RemoveStaleTemporaries(const std::string& path, long maxAgeSeconds = 24L * 3600);

}  // namespace tarvo
