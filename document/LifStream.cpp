/*
 * Moves archive bytes through one buffer per stream and converts numbers between host order and
 * little-endian. LifInput keeps its unread bytes between m_pos and m_end; over memory that range
 * is the caller's data, over a descriptor it is refilled by Fill once used up. LifOutput collects
 * bytes until the buffer needs room, then Drain hands them to the string or the descriptor. An
 * output error sticks in m_errno and turns later writes into no-ops, so a caller can write a whole
 * document and check only the final Flush.
 */
#include "document/LifStream.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace tarvo {

namespace {

// Large enough that a 19 MB document moves in a few dozen system calls.
constexpr size_t kBufferSize = 1 << 20;
// Reading takes smaller pieces: the record's arrays take the bytes on at once,
// and a buffer that stays in the cache, with few pages to fault in, costs
// less than the system calls it saves.
constexpr size_t kInputBufferSize = 64 << 10;

constexpr bool kLittleEndian = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;

// Copying through memcpy lets p have any alignment. The bytes 34 12 (hex) give 0x1234 on either
// kind of host, since a big-endian one reverses them first.
template <typename T>
T FromLE(const unsigned char* p) {
    T v{};
    if (kLittleEndian) {
        std::memcpy(&v, p, sizeof v);
    } else {
        unsigned char r[sizeof v];
        for (size_t i = 0; i < sizeof v; ++i) r[i] = p[sizeof v - 1 - i];
        std::memcpy(&v, r, sizeof v);
    }
    return v;
}

template <typename T>
void ToLE(unsigned char* p, T v) {
    std::memcpy(p, &v, sizeof v);
    if (!kLittleEndian)
        for (size_t i = 0; i < sizeof v / 2; ++i) std::swap(p[i], p[sizeof v - 1 - i]);
}

}  // namespace

// ---- input ----------------------------------------------------------------

LifInput::LifInput(std::string_view bytes) : m_pos(bytes.data()), m_end(bytes.data() + bytes.size()) {}

LifInput::LifInput(int fd, uint64_t size) : m_fd(fd), m_buffer(kInputBufferSize), m_unread(size) {
    // Equal pointers mean an empty buffer, so the first Read or Peek calls Fill.
    m_pos = m_end = m_buffer.data();
}

// For a descriptor this adds what is buffered to what is still unread: with a size of 100,000, a
// first fill of 65,536 bytes and 6 of them consumed, it gives 65,530 + 34,464 = 99,994.
uint64_t LifInput::Remaining() const {
    if (m_fd >= 0 && m_unread == kUnknownSize) return kUnknownSize;
    return static_cast<uint64_t>(m_end - m_pos) + (m_fd >= 0 ? m_unread : 0);
}

// Overwrites the buffer from its start, so callers use it only when m_pos has reached m_end.
bool LifInput::Fill() {
    if (m_fd < 0) return false;
    for (;;) {
        ssize_t got = ::read(m_fd, m_buffer.data(), m_buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            m_errno = errno;
            return false;
        }
        // End of input leaves m_errno at 0, which is how callers tell it from a failed read.
        if (got == 0) return false;
        m_pos = m_buffer.data();
        m_end = m_pos + got;
        // The file may have grown since its size was taken; stopping at 0 keeps the unsigned count
        // from wrapping round to a huge value.
        if (m_unread != kUnknownSize)
            m_unread = static_cast<uint64_t>(got) > m_unread ? 0 : m_unread - static_cast<uint64_t>(got);
        return true;
    }
}

// A request may span several fills. On failure the bytes already copied stay consumed, so the
// position is not restored.
bool LifInput::Read(void* dst, size_t n) {
    char* out = static_cast<char*>(dst);
    while (n > 0) {
        if (m_pos == m_end && !Fill()) return false;
        size_t take = std::min(n, static_cast<size_t>(m_end - m_pos));
        std::memcpy(out, m_pos, take);
        m_pos += take;
        out += take;
        n -= take;
    }
    return true;
}

// The pointer stays valid only until the next call that refills the buffer.
size_t LifInput::Peek(const char*& data) {
    if (m_pos == m_end && !Fill()) return 0;
    data = m_pos;
    return static_cast<size_t>(m_end - m_pos);
}

bool LifInput::Discard(uint64_t n) {
    const uint64_t buffered = static_cast<uint64_t>(m_end - m_pos);
    if (n <= buffered) {
        m_pos += n;
        return true;
    }
    if (m_fd < 0) return false;
    n -= buffered;
    m_pos = m_end;
    if (m_unread != kUnknownSize) {
        // Checked before seeking because lseek may move past the end of a file without an error.
        if (n > m_unread) {
            m_unread = 0;
            return false;
        }
        // The descriptor already stands after the buffered bytes, so only the rest is skipped:
        // Discard(1000) with 100 buffered seeks 900 ahead. The buffer is left empty, and the next
        // Read fills it from the new offset.
        if (::lseek(m_fd, static_cast<off_t>(n), SEEK_CUR) >= 0) {
            m_unread -= n;
            return true;
        }
    }
    // A pipe or a size not known: the bytes are read and dropped.
    while (n > 0) {
        if (!Fill()) return false;
        const uint64_t take = std::min<uint64_t>(n, static_cast<uint64_t>(m_end - m_pos));
        m_pos += take;
        n -= take;
    }
    return true;
}

// The bytes land in a local array first, so v keeps its old value when the input ends early; the
// other multi-byte readers work the same way.
bool LifInput::ReadU16(uint16_t& v) {
    unsigned char b[2];
    if (!Read(b, 2)) return false;
    v = FromLE<uint16_t>(b);
    return true;
}

bool LifInput::ReadU32(uint32_t& v) {
    unsigned char b[4];
    if (!Read(b, 4)) return false;
    v = FromLE<uint32_t>(b);
    return true;
}

bool LifInput::ReadI32(int32_t& v) {
    unsigned char b[4];
    if (!Read(b, 4)) return false;
    v = FromLE<int32_t>(b);
    return true;
}

bool LifInput::ReadF32(float& v) {
    unsigned char b[4];
    if (!Read(b, 4)) return false;
    v = FromLE<float>(b);
    return true;
}

// ---- output ---------------------------------------------------------------

LifOutput::LifOutput(std::string& sink) : m_sink(&sink), m_buffer(kBufferSize) {}

LifOutput::LifOutput(int fd) : m_fd(fd), m_buffer(kBufferSize) {}

// Does not flush or close the descriptor: bytes still buffered are lost unless Flush was called.
LifOutput::~LifOutput() = default;

bool LifOutput::Drain(const char* src, size_t n) {
    if (m_sink) {
        m_sink->append(src, n);
        return true;
    }
    while (n > 0) {
        ssize_t put = ::write(m_fd, src, n);
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) {
            m_errno = errno;
            return false;
        }
        if (put == 0) {  // a regular file that takes nothing is full
            m_errno = ENOSPC;
            return false;
        }
        // write() may accept only part of the data, so the loop goes on with the remainder.
        src += put;
        n -= static_cast<size_t>(put);
    }
    return true;
}

void LifOutput::Write(const void* src, size_t n) {
    if (m_errno) return;
    const char* in = static_cast<const char*>(src);
    while (n > 0) {
        // A full buffer is drained only when more bytes arrive, so it can stay full after the last
        // write until Flush or the next call.
        if (m_used == m_buffer.size()) {
            if (!Drain(m_buffer.data(), m_used)) return;
            m_used = 0;
        }
        size_t take = std::min(n, m_buffer.size() - m_used);
        std::memcpy(m_buffer.data() + m_used, in, take);
        m_used += take;
        in += take;
        n -= take;
    }
}

size_t LifOutput::Reserve(char*& data, size_t wanted) {
    if (m_errno) return 0;
    // The room must be in one piece, so the buffer is drained early if its tail is too short: with
    // 10 bytes free and 24 wanted, it is emptied first. wanted must not exceed the buffer size.
    // The result may be far more than wanted, and nothing counts as written until Commit.
    if (m_buffer.size() - m_used < wanted) {
        if (!Drain(m_buffer.data(), m_used)) return 0;
        m_used = 0;
    }
    data = m_buffer.data() + m_used;
    return m_buffer.size() - m_used;
}

void LifOutput::WriteU16(uint16_t v) {
    unsigned char b[2];
    ToLE(b, v);
    Write(b, 2);
}

void LifOutput::WriteU32(uint32_t v) {
    unsigned char b[4];
    ToLE(b, v);
    Write(b, 4);
}

void LifOutput::WriteF32(float v) {
    unsigned char b[4];
    ToLE(b, v);
    Write(b, 4);
}

bool LifOutput::Flush() {
    if (m_errno) return false;
    if (m_used > 0 && !Drain(m_buffer.data(), m_used)) return false;
    m_used = 0;
    return true;
}

}  // namespace tarvo
