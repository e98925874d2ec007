#include "document/Gbk.h"

#include <iconv.h>

#include <cerrno>
#include <vector>

namespace tarvo {

namespace {

// The code page the records were written in; glibc knows it as CP936.
constexpr const char* kGbk = "CP936";

class Iconv {
public:
    Iconv(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Iconv() {
        if (ok()) iconv_close(m_cd);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    bool ok() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // Converts as much as possible; on a bad sequence, calls onBad with the
    // output and the number of input bytes to skip (1 for a bad byte, the
    // rest for an incomplete tail). onBad returns false to give up.
    template <typename OnBad>
    bool Convert(std::string_view in, std::string& out, size_t unit, OnBad onBad) {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        char* src = const_cast<char*>(in.data());
        size_t srcLeft = in.size();
        std::vector<char> buf(in.size() * 4 + 16);
        while (srcLeft > 0) {
            char* dst = buf.data();
            size_t dstLeft = buf.size();
            size_t rc = iconv(m_cd, &src, &srcLeft, &dst, &dstLeft);
            out.append(buf.data(), dst);
            if (rc != static_cast<size_t>(-1)) break;
            if (errno == E2BIG) continue;
            size_t skip = errno == EINVAL ? srcLeft : unit;
            if (skip > srcLeft) skip = srcLeft;
            if (!onBad(out)) return false;
            src += skip;
            srcLeft -= skip;
        }
        return true;
    }

private:
    iconv_t m_cd;
};

std::optional<std::string> ConvertExact(std::string_view in, const char* to, const char* from) {
    Iconv cv(to, from);
    std::string out;
    if (!cv.ok() || !cv.Convert(in, out, 1, [](std::string&) { return false; })) return std::nullopt;
    return out;
}

}  // namespace

std::optional<std::string> GbkToUtf8(std::string_view gbk) {
    return ConvertExact(gbk, "UTF-8", kGbk);
}

std::optional<std::string> Utf8ToGbk(std::string_view utf8) {
    return ConvertExact(utf8, kGbk, "UTF-8");
}

std::string GbkToUtf8Lossy(std::string_view gbk) {
    Iconv cv("UTF-8", kGbk);
    std::string out;
    if (!cv.ok()) return std::string(gbk);
    cv.Convert(gbk, out, 1, [](std::string& o) {
        o += "\xEF\xBF\xBD";
        return true;
    });
    return out;
}

std::string Utf8ToGbkLossy(std::string_view utf8) {
    if (auto whole = Utf8ToGbk(utf8)) return *whole;
    // One character at a time, each by the length its lead byte announces.
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        std::size_t len = lead < 0x80           ? 1
                          : (lead >> 5) == 0x6  ? 2
                          : (lead >> 4) == 0xE  ? 3
                          : (lead >> 3) == 0x1E ? 4
                                                : 1;
        if (i + len > utf8.size()) len = utf8.size() - i;
        auto one = Utf8ToGbk(utf8.substr(i, len));
        out += one ? *one : std::string("?");
        i += len;
    }
    return out;
}

std::string Utf16LeToGbkLossy(std::string_view utf16le) {
    // Decode to UTF-32 first, so that a character GBK lacks can be replaced
    // one at a time while the rest converts exactly.
    Iconv toUcs("UTF-32LE", "UTF-16LE");
    Iconv toGbk(kGbk, "UTF-32LE");
    if (!toUcs.ok() || !toGbk.ok()) return std::string();
    std::string ucs;
    toUcs.Convert(utf16le, ucs, 2, [](std::string& o) {
        o.append("?\0\0\0", 4);
        return true;
    });
    std::string out;
    toGbk.Convert(ucs, out, 4, [](std::string& o) {
        o += '?';
        return true;
    });
    return out;
}

}  // namespace tarvo
