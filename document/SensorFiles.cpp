#include "document/SensorFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>

#include "document/LifFile.h"
#include "document/SafeFile.h"
#include "platform/Messages.h"

namespace tarvo {

namespace {

// Writes all bytes; 0 or the errno (ENOSPC for a short write).
int WriteAll(int fd, const char* bytes, size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, bytes, n);
        if (w < 0 && errno == EINTR) continue;
        if (w < 0) return errno;
        if (w == 0) return ENOSPC;
        bytes += w;
        n -= static_cast<size_t>(w);
    }
    return 0;
}

int CloseKeepingError(int fd, int err) {
    if (::close(fd) != 0 && err == 0) err = errno;
    return err;
}

}  // namespace

int ReadSensorFile(const char* name, float& coefficient) {
    int fd = OpenRegularFile(name, O_RDWR);
    // A file the user may read but not write still holds the calibration.
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS || errno == ETXTBSY))
        fd = OpenRegularFile(name, O_RDONLY);
    if (fd < 0) return errno;
    char text[kCoefficientChars] = {};
    size_t got = 0;
    while (got < kCoefficientChars) {
        const ssize_t n = ::read(fd, text + got, kCoefficientChars - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    // A coefficient scales every figure: one that is zero, negative or too
    // large for a float would turn them all into nonsense without a word.
    const float value = static_cast<float>(ParseDecimalText(std::string_view(text, got)));
    if (!(std::isfinite(value) && value > 0.0f)) return kUnusableCoefficient;
    coefficient = value;
    return 0;
}

int CreateSensorFile(const char* name) {
    const int fd = OpenOwnFile(name, O_WRONLY | O_CREAT, 0666);
    if (fd < 0) return errno;
    int err = ::ftruncate(fd, 0) == 0 ? 0 : errno;
    if (!err) err = WriteAll(fd, kDefaultCoefficientText, kCoefficientChars);
    return CloseKeepingError(fd, err);
}

int OverwriteSensorFileStart(const char* name, const std::string& five) {
    const int fd = OpenOwnFile(name, O_WRONLY);
    if (fd < 0) return errno;
    return CloseKeepingError(fd, WriteAll(fd, five.data(), five.size()));
}

std::string SensorFileMessage(int err, const std::string& name) {
    if (err == kUnusableCoefficient) {
        return Text(Msg::SensorNotPositive, {name});
    }
    return FileErrorMessage(err, name, Text(Msg::FileUnexpectedError, {name}));
}

}  // namespace tarvo
