#pragma once
// The one place the core's own texts (report captions, form captions it sets,
// messages) can be put into the user's language. The core writes its texts in
// Chinese, which stays the source; a front end that offers other languages
// installs a translator, and the core's drawing code asks it for the shown
// text. Without one, every text is shown as written.
#include <string>

namespace tarvo {

class ITextTranslator {
public:
    virtual ~ITextTranslator() = default;
    // The text to show for a core text (UTF-8 in, UTF-8 out).
    virtual std::string Translate(const std::string& utf8) const = 0;
};

// Installed by the front end; nullptr (the default) shows texts unchanged.
// The translator stays owned by the caller and must outlive its use.
void SetTextTranslator(const ITextTranslator* translator);
// The shown text of a core text through the installed translator.
std::string TranslateText(const std::string& utf8);
// True when a translator is installed and changes this text.
bool IsTranslated(const std::string& utf8);
// True when the core's texts are shown as written, in Chinese: then data that
// carries a Chinese text beside its English one (the limits' rule-set titles
// and sources) shows the Chinese.
bool SourceLanguageShown();

}  // namespace tarvo
