/*
 * Holds one process-wide translator pointer, swapped atomically; lookups go through it and return
 * the text unchanged while it is null.
 */
#include "platform/TextTranslator.h"

#include <atomic>

#include "platform/Messages.h"

namespace tarvo {

namespace {
std::atomic<const ITextTranslator*> g_translator{nullptr};
}  // namespace

void SetTextTranslator(const ITextTranslator* translator) {
    g_translator.store(translator);
}

std::string TranslateText(const std::string& utf8) {
    // Loaded once, so the null test and the call use the same pointer.
    const ITextTranslator* t = g_translator.load();
    return t ? t->Translate(utf8) : utf8;
}

bool IsTranslated(const std::string& utf8) {
    return TranslateText(utf8) != utf8;
}

bool SourceLanguageShown() {
    return ShownLanguage() == Language::Chinese;
}

}  // namespace tarvo
