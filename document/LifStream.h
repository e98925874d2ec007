#pragma once
// Buffered byte input and output for the .lif archive: over memory (tests,
// tools) or over a POSIX file descriptor (documents on disk). Numbers go
// through here little-endian whatever the host, as the file format wants.
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarvo {

class LifInput {
public:
    static constexpr uint64_t kUnknownSize = std::numeric_limits<uint64_t>::max();

    // Reads the bytes of a buffer the caller keeps alive.
    explicit LifInput(std::string_view bytes);
    // Reads from an open descriptor, from its current position; size is the
    // number of bytes left in it when known (fstat), else kUnknownSize.
    LifInput(int fd, uint64_t size);

    // False when the input ends early or a read fails (then Error() is the
    // errno; 0 means the input simply ended).
    bool Read(void* dst, size_t n);
    bool ReadU8(uint8_t& v) { return Read(&v, 1); }
    bool ReadU16(uint16_t& v);
    bool ReadU32(uint32_t& v);
    bool ReadI32(int32_t& v);
    bool ReadF32(float& v);

    // Zero-copy access for bulk data: the bytes buffered now (filling the
    // buffer when it is empty; 0 at the end or on an error), then Skip what
    // was used of them.
    size_t Peek(const char*& data);
    void Skip(size_t n) { m_pos += n; }

    // Passes over n bytes without copying them; a file is not even read
    // there (its offset moves on). False, as Read, when fewer bytes are left.
    bool Discard(uint64_t n);

    // Bytes still to come, or kUnknownSize.
    uint64_t Remaining() const;
    int Error() const { return m_errno; }

private:
    bool Fill();

    int m_fd = -1;
    std::vector<char> m_buffer;
    const char* m_pos = nullptr;
    const char* m_end = nullptr;
    uint64_t m_unread = 0;  // bytes of the descriptor not yet in the buffer
    int m_errno = 0;
};

class LifOutput {
public:
    // Appends to a string.
    explicit LifOutput(std::string& sink);
    // Writes to an open descriptor.
    explicit LifOutput(int fd);
    ~LifOutput();
    LifOutput(const LifOutput&) = delete;
    LifOutput& operator=(const LifOutput&) = delete;

    // Writes fail silently once one has failed; Flush() tells.
    void Write(const void* src, size_t n);
    void WriteU8(uint8_t v) { Write(&v, 1); }
    void WriteU16(uint16_t v);
    void WriteU32(uint32_t v);
    void WriteI32(int32_t v) { WriteU32(static_cast<uint32_t>(v)); }
    void WriteF32(float v);

    // Zero-copy access for bulk data: room in the buffer for at least
    // `wanted` bytes (0 after a failure); Commit what was filled of it.
    size_t Reserve(char*& data, size_t wanted);
    void Commit(size_t n) { m_used += n; }

    // Pushes the buffer out; false (with Error() the errno) when any write failed.
    bool Flush();
    int Error() const { return m_errno; }

private:
    bool Drain(const char* src, size_t n);

    std::string* m_sink = nullptr;
    int m_fd = -1;
    std::vector<char> m_buffer;
    size_t m_used = 0;
    int m_errno = 0;
};

// Little-endian conversion of the 8-byte doubles of the sample block;
// inline, since the block is 240,000 of them per record.
inline void StoreDoubleLE(char* dst, double v) {
    std::memcpy(dst, &v, sizeof v);
    if constexpr (__BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__)
        for (size_t i = 0; i < sizeof v / 2; ++i) std::swap(dst[i], dst[sizeof v - 1 - i]);
}

inline double LoadDoubleLE(const char* src) {
    double v;
    if constexpr (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__) {
        std::memcpy(&v, src, sizeof v);
    } else {
        char r[sizeof v];
        for (size_t i = 0; i < sizeof v; ++i) r[i] = src[sizeof v - 1 - i];
        std::memcpy(&v, r, sizeof v);
    }
    return v;
}

}  // namespace tarvo
