#include "platform/Messages.h"

#include <atomic>

namespace tarvo {

namespace {

struct Entry {
    const char* name;
    const char* zh;
    const char* en;
};

constexpr Entry kEntries[] = {
#define TARVO_MESSAGE(id, zh, en) {#id, zh, en},
#include "platform/MessageTable.inc"
#undef TARVO_MESSAGE
};

std::atomic<Language> g_language{Language::Chinese};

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
    return CatalogueText(id, ShownLanguage());
}

std::string Text(Msg id, std::initializer_list<std::string> args) {
    return Render(Message(id, std::vector<std::string>(args)));
}

}  // namespace tarvo
