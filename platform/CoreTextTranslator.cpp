/*
 * Turns finished Chinese text into English. Translate splits a text at its line breaks and hands
 * each line to TranslateLine, which tries the whole line, then its sentences, then the templates
 * through TranslateWhole, and falls back to the line unchanged. The lookup reports a missing
 * translation by returning its argument, so the callers compare result and source.
 * CatalogueEnglish builds the shared translator on first use, pairing Chinese and English lines by
 * position; its keys are trimmed, so text has to be trimmed before a lookup too.
 */
#include "platform/CoreTextTranslator.h"

#include <unordered_map>
#include <utility>

#include "platform/Messages.h"
#include "platform/Utf8.h"

namespace tarvo {

namespace {

// The blanks the toolkit trims: the separators of Unicode and the control
// characters that act as blanks.
bool IsBlank(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

// The text without the blanks at either end; begin and end tell where the
// rest lies.
std::string Trimmed(const std::string& s, std::size_t* beginOut = nullptr, std::size_t* endOut = nullptr) {
    std::size_t begin = 0, end = s.size(), n = 0;
    while (begin < end && IsBlank(DecodeUtf8(s, begin, &n))) begin += n;
    while (end > begin) {
        std::size_t last = end - 1;
        while (last > begin && IsUtf8Continuation(static_cast<unsigned char>(s[last]))) --last;
        // A last character that does not decode to exactly the bytes up to end is malformed and is
        // kept as text, so the loop stops.
        if (!IsBlank(DecodeUtf8(s, last, &n)) || last + n != end) break;
        end = last;
    }
    if (beginOut) *beginOut = begin;
    if (endOut) *endOut = end;
    return s.substr(begin, end - begin);
}

// The sentences of a text, each with its closing "。" or "；"; no empty one.
std::vector<std::string> Sentences(const std::string& s) {
    static const std::string kEnds[] = {"\xE3\x80\x82", "\xEF\xBC\x9B"};  // 。 ；
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        for (const std::string& e : kEnds) {
            if (s.compare(i, e.size(), e) != 0) continue;
            out.push_back(s.substr(start, i + e.size() - start));
            start = i + e.size();
            // The loop's ++i then lands on start, the first byte after the closing mark; blanks
            // there go into the next sentence, which TranslateLine trims.
            i = start - 1;
            break;
        }
    }
    if (start < s.size()) out.push_back(s.substr(start));
    return out;
}

// The argument number at s[i] ("%1".."%9"), or 0.
int MarkAt(const std::string& s, std::size_t i) {
    // "%12" reads as mark 1 followed by a plain 2; "%0" and a closing "%" are ordinary text.
    return s[i] == '%' && i + 1 < s.size() && s[i + 1] >= '1' && s[i + 1] <= '9' ? s[i + 1] - '0' : 0;
}

}  // namespace

bool HasIdeograph(const std::string& utf8) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < utf8.size(); i += n) {
        const char32_t c = DecodeUtf8(utf8, i, &n);
        // The range takes in "。" (U+3002) but not "；" (U+FF1B), so the latter alone does not make
        // a line Chinese.
        if (c >= 0x3000 && c <= 0x9FFF) return true;
    }
    return false;
}

std::string NormalizeLanguageName(const std::string& value) {
    std::string v = Trimmed(value);
    for (char& c : v)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    // A prefix is enough here, so "en_GB" gives "en", whereas "cn" must stand alone.
    if (v.compare(0, 2, "en") == 0) return "en";
    if (v.compare(0, 2, "zh") == 0 || v == "cn") return "zh";
    return std::string();
}

namespace {

// Matches the pattern from p against the text from at.
bool MatchFrom(const std::string& pattern, std::size_t p, const std::string& text, std::size_t at,
               TemplateArgs& args) {
    for (; p < pattern.size(); ++p, ++at) {
        if (const int mark = MarkAt(pattern, p)) {
            std::size_t n = 0;
            // Tries a part of one character, then two, and so on, each time matching the rest by
            // recursion. With "a%1b" against "axbb", the part "x" leaves "bb" for "b" and fails;
            // "xb" leaves "b" and matches.
            for (std::size_t end = at; end < text.size();) {
                DecodeUtf8(text, end, &n);
                end += n;
                if (MatchFrom(pattern, p + 2, text, end, args)) {
                    // Written after the rest has matched, so failed attempts leave args alone; for
                    // a mark used twice, the first place is written last and wins.
                    args[static_cast<std::size_t>(mark)] = text.substr(at, end - at);
                    return true;
                }
            }
            return false;
        }
        if (at >= text.size() || text[at] != pattern[p]) return false;
    }
    // Leftover text means no match; this is what makes a mark at the pattern's end stretch to the
    // end of the text.
    return at == text.size();
}

}  // namespace

bool MatchTemplate(const std::string& pattern, const std::string& text, TemplateArgs& args) {
    return MatchFrom(pattern, 0, text, 0, args);
}

std::string FillTemplate(const std::string& pattern, const TemplateArgs& args) {
    std::string filled;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (const int mark = MarkAt(pattern, i)) {
            filled += args[static_cast<std::size_t>(mark)];
            ++i;
        } else {
            filled += pattern[i];
        }
    }
    return filled;
}

CoreTextTranslator::CoreTextTranslator(const std::vector<std::string>& sources, Lookup lookup)
    : m_lookup(std::move(lookup)) {
    for (const std::string& source : sources) {
        bool marked = false;
        for (std::size_t i = 0; i < source.size() && !marked; ++i) marked = MarkAt(source, i) != 0;
        // Sources without a mark need no template: the direct lookup finds them.
        if (marked) m_templates.push_back(source);
    }
}

bool CoreTextTranslator::TranslateWhole(const std::string& text, std::string* out) const {
    const std::string direct = m_lookup(text);
    if (direct != text) {
        *out = direct;
        return true;
    }
    for (const std::string& source : m_templates) {
        TemplateArgs args;
        if (!MatchTemplate(source, text, args)) continue;
        const std::string shown = m_lookup(source);
        // The first template that matches decides, even when it has no translation; later ones are
        // not tried.
        if (shown == source) return false;
        *out = FillTemplate(shown, args);
        return true;
    }
    return false;
}

std::string CoreTextTranslator::TranslateLine(const std::string& line) const {
    if (!HasIdeograph(line)) return line;
    std::size_t begin = 0, end = 0;
    const std::string core = Trimmed(line, &begin, &end);
    auto framed = [&](const std::string& shown) { return line.substr(0, begin) + shown + line.substr(end); };
    // Comes before the split, so that a line of several sentences catalogued as one keeps its own
    // translation.
    const std::string direct = m_lookup(core);
    if (direct != core) return framed(direct);
    // Sentences put together: each one on its own, when each is known (a
    // template's argument must not swallow the sentences after it).
    const std::vector<std::string> sentences = Sentences(core);
    if (sentences.size() > 1) {
        std::string joined;
        bool all = true;
        for (const std::string& s : sentences) {
            std::string part;
            // One unknown sentence discards what was joined so far, and the line is tried as a
            // single template below.
            if (!TranslateWhole(Trimmed(s), &part)) {
                all = false;
                break;
            }
            if (!joined.empty()) joined += ' ';
            joined += part;
        }
        if (all) return framed(joined);
    }
    std::string shown;
    if (TranslateWhole(core, &shown)) return framed(shown);
    return line;
}

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out(1);
    for (char c : text) {
        if (c == '\r' || c == '\n')
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

}  // namespace

const CoreTextTranslator& CatalogueEnglish() {
    static const CoreTextTranslator bridge = [] {
        std::vector<std::string> sources;
        std::unordered_map<std::string, std::string> english;
        for (std::size_t i = 0; i < MessageCount(); ++i) {
            const Msg id = static_cast<Msg>(i);
            const std::vector<std::string> zh = Lines(CatalogueText(id, Language::Chinese));
            const std::vector<std::string> en = Lines(CatalogueText(id, Language::English));
            // Lines without a counterpart in the other language are left out.
            for (std::size_t k = 0; k < zh.size() && k < en.size(); ++k) {
                const std::string source = Trimmed(zh[k]);
                // emplace keeps the first translation of a repeated line, and the line enters
                // sources once.
                if (source.empty() || !english.emplace(source, Trimmed(en[k])).second) continue;
                sources.push_back(source);
            }
        }
        return CoreTextTranslator(sources, [english = std::move(english)](const std::string& source) {
            const auto it = english.find(source);
            return it == english.end() ? source : it->second;
        });
    }();
    return bridge;
}

std::string CoreTextTranslator::Translate(const std::string& utf8) const {
    if (!HasIdeograph(utf8)) return utf8;
    std::string out;
    std::size_t at = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (utf8[i] != '\r' && utf8[i] != '\n') continue;
        // The break character is copied as it is, so CR LF survives: the empty line between the
        // two translates to itself.
        out += TranslateLine(utf8.substr(at, i - at)) + utf8[i];
        at = i + 1;
    }
    return out + TranslateLine(utf8.substr(at));
}

}  // namespace tarvo
