/*
 * Holds the message texts in Chinese and English and renders them. The table is expanded from one
 * list, so a message's name and both its texts share an index. Text and the one-argument Render
 * take the language from a process-wide setting, initially Chinese, while CatalogueText and the
 * two-argument Render are told it. Arguments go into a pattern through FillSlots. Two further
 * helpers detect Chinese characters in a text and reduce a language name to a short code.
 */
#include "platform/Messages.h"

#include <atomic>

#include "platform/Utf8.h"

namespace tarvo {

namespace {

struct Entry {
    const char* name;
    const char* zh;
    const char* en;
};

// Indexed by the Msg value, so the order of the included table has to follow that of Msg.
constexpr Entry kEntries[] = {
#define TARVO_MESSAGE(id, zh, en) {#id, zh, en},
#include "platform/MessageTable.inc"
#undef TARVO_MESSAGE
};

// Read anew at each rendering; text already rendered keeps its language.
std::atomic<Language> g_language{Language::Chinese};

// The blanks the toolkit trims: the separators of Unicode and the control
// characters that act as blanks.
bool IsBlank(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

std::string Trimmed(const std::string& s) {
    std::size_t begin = 0, end = s.size(), n = 0;
    while (begin < end && IsBlank(DecodeUtf8(s, begin, &n))) begin += n;
    while (end > begin) {
        std::size_t last = end - 1;
        while (last > begin && IsUtf8Continuation(static_cast<unsigned char>(s[last]))) --last;
        // Stops at malformed bytes too, when the character found does not reach exactly to end.
        if (!IsBlank(DecodeUtf8(s, last, &n)) || last + n != end) break;
        end = last;
    }
    return s.substr(begin, end - begin);
}

}  // namespace

std::size_t MessageCount() {
    return sizeof kEntries / sizeof kEntries[0];
}

void SetShownLanguage(Language lang) {
    g_language.store(lang);
}

Language ShownLanguage() {
    return g_language.load();
}

const char* CatalogueText(Msg id, Language lang) {
    const auto i = static_cast<std::size_t>(id);
    // The cast makes a negative value huge, so this one test covers both ends.
    if (i >= MessageCount()) return "";
    return lang == Language::English ? kEntries[i].en : kEntries[i].zh;
}

const char* MessageName(Msg id) {
    const auto i = static_cast<std::size_t>(id);
    return i < MessageCount() ? kEntries[i].name : "";
}

std::string FillSlots(const std::string& pattern, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
            const auto k = static_cast<std::size_t>(pattern[i + 1] - '1');
            // "%1" takes args[0]. A mark beyond the arguments stays as written: with two
            // arguments, "%3" comes out as "%3". Inserted text is not scanned again.
            if (k < args.size()) {
                out += args[k];
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

std::string Render(const Message& m, Language lang) {
    return FillSlots(CatalogueText(m.id, lang), m.args);
}

std::string Render(const Message& m) {
    return Render(m, ShownLanguage());
}

std::string Text(Msg id) {
    // No slots are filled here, so marks in the pattern stay visible.
    return CatalogueText(id, ShownLanguage());
}

std::string Text(Msg id, std::initializer_list<std::string> args) {
    return Render(Message(id, std::vector<std::string>(args)));
}

bool HasIdeograph(const std::string& utf8) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < utf8.size(); i += n) {
        const char32_t c = DecodeUtf8(utf8, i, &n);
        if (c >= 0x3000 && c <= 0x9FFF) return true;
    }
    return false;
}

std::string NormalizeLanguageName(const std::string& value) {
    std::string v = Trimmed(value);
    for (char& c : v)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (v.compare(0, 2, "en") == 0) return "en";
    if (v.compare(0, 2, "zh") == 0 || v == "cn") return "zh";
    return std::string();
}

}  // namespace tarvo
