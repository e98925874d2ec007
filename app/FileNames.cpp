/*
 * Carries file names between raw bytes and QString without loss, and makes them fit to show.
 * DecodeFileName() maps each byte outside valid UTF-8 to a lone low surrogate, and
 * EncodeFileName() turns it back into that byte, so a decoded name still opens its file. The
 * display functions go one way only: their escapes are plain text and cannot be turned back into a
 * name.
 */
#include "app/FileNames.h"

#include <cstdio>

#include "platform/Utf8.h"

namespace tarvo::app {

namespace {

constexpr char16_t kByteBase = 0xDC00;  // a kept byte b is kByteBase + b (b >= 0x80)

bool IsKeptByte(char16_t c) {
    return c >= kByteBase + 0x80 && c <= kByteBase + 0xFF;
}

// The length of the valid UTF-8 sequence at i, or 0: overlong forms,
// surrogates and code points beyond U+10FFFF are not valid.
std::size_t ValidSequence(std::string_view s, std::size_t i, char32_t* cp) {
    std::size_t n = 0;
    *cp = DecodeUtf8(s, i, &n);
    if (n == 1) return static_cast<unsigned char>(s[i]) < 0x80 ? 1 : 0;
    // The bytes C1 81, read as 0x41 with length 2, have a shortest form of 1 and are refused;
    // accepted, they would be written back as the single byte 41. Refusing surrogates keeps
    // U+DC80..U+DCFF free for kept bytes.
    const std::size_t shortest = *cp < 0x80 ? 1 : *cp < 0x800 ? 2 : *cp < 0x10000 ? 3 : 4;
    if (n != shortest || (*cp >= 0xD800 && *cp <= 0xDFFF) || *cp > 0x10FFFF) return 0;
    return n;
}

QString Escaped(unsigned value) {
    char code[8];
    std::snprintf(code, sizeof code, "\\x%02x", value);
    return QString::fromLatin1(code);
}

}  // namespace

QString DecodeFileName(const QByteArray& bytes) {
    const std::string_view s(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    QString name;
    name.reserve(bytes.size());
    for (std::size_t i = 0; i < s.size();) {
        char32_t cp = 0;
        const std::size_t n = ValidSequence(s, i, &cp);
        if (n == 0) {
            // Only one byte is consumed, so the next one may still start a valid sequence. Byte
            // 0xC4 becomes U+DCC4.
            name += QChar(static_cast<char16_t>(kByteBase + static_cast<unsigned char>(s[i])));
            ++i;
            continue;
        }
        const char32_t one[1] = {cp};
        name += QString::fromUcs4(one, 1);
        i += n;
    }
    return name;
}

QByteArray EncodeFileName(const QString& name) {
    QByteArray bytes;
    bytes.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        if (IsKeptByte(c)) {
            bytes += static_cast<char>(c - kByteBase);
            continue;
        }
        char32_t cp = c;
        // The low half is consumed here so that it never meets the kept-byte test alone: U+1F480
        // is D83D DC80, and DC80 would come out as byte 0x80.
        if (QChar::isHighSurrogate(c) && i + 1 < name.size() && name[i + 1].isLowSurrogate())
            cp = QChar::surrogateToUcs4(c, name[++i].unicode());
        std::string utf8;
        AppendUtf8(utf8, cp);
        bytes.append(utf8.data(), static_cast<qsizetype>(utf8.size()));
    }
    return bytes;
}

std::string FileSystemName(const QString& name) {
    return EncodeFileName(name).toStdString();
}

bool HasForeignBytes(const QString& name) {
    for (QChar c : name)
        if (IsKeptByte(c.unicode())) return true;
    return false;
}

namespace {

QString Shown(const QString& name, bool keepLines) {
    QString shown;
    shown.reserve(name.size());
    for (QChar c : name) {
        const char16_t u = c.unicode();
        // Must come first, as later branches escape LF and tab.
        if (keepLines && (u == '\n' || u == '\t')) {
            shown += c;
        } else if (IsKeptByte(u)) {
            shown += Escaped(u - kByteBase);
        } else if (u == '\n') {
            shown += QLatin1String("\\n");
        } else if (u == '\r') {
            shown += QLatin1String("\\r");
        } else if (u == '\t') {
            shown += QLatin1String("\\t");
        } else if (u < 0x20 || (u >= 0x7F && u <= 0x9F)) {
            shown += Escaped(u);
        } else if (u == 0x2028 || u == 0x2029) {
            // Line and paragraph separators break a message's line as LF does.
            shown += QStringLiteral("\\u%1").arg(static_cast<unsigned>(u), 4, 16, QLatin1Char('0'));
        } else {
            shown += c;
        }
    }
    return shown;
}

}  // namespace

QString ShownFileName(const QString& name) {
    return Shown(name, false);
}

QString ShownMessage(const QString& text) {
    return Shown(text, true);
}

QString MessageNamingFile(const std::string& message, const std::string& rawName) {
    const QString shownName = ShownFileName(DecodeFileName(QByteArray::fromStdString(rawName)));
    // An empty name would match everywhere without moving at forward, and the loop below would
    // never end.
    if (rawName.empty()) return QString::fromStdString(message);
    QString text;
    std::size_t at = 0;
    // Searches the bytes before conversion, which would replace those that are not UTF-8 and hide
    // the name.
    for (std::size_t hit = message.find(rawName); hit != std::string::npos; hit = message.find(rawName, at)) {
        text += QString::fromStdString(message.substr(at, hit - at)) + shownName;
        at = hit + rawName.size();
    }
    return text + QString::fromStdString(message.substr(at));
}

}  // namespace tarvo::app
