#pragma once
// A bridge for the core texts that are still passed as finished Chinese
// sentences instead of message ids (see platform/Messages.h): the window and
// tarvo-cli show them in English through the catalogue's own texts. It goes
// once every site passes ids.
//
// A text is translated line by line. A line (its surrounding blanks kept) is
// looked up whole; else, when it is made of sentences ending in "。" or "；",
// sentence by sentence if every sentence is known; else as a template: a
// source text with "%1".."%9" for the parts that vary (file names, numbers,
// user data) matches the line, and its translation gets the same parts. A
// line without a Chinese character is left as it is.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/TextTranslator.h"

namespace tarvo {

// True when the UTF-8 text holds a CJK character or CJK punctuation
// (U+3000..U+9FFF).
bool HasIdeograph(const std::string& utf8);

// "en" or "zh" from a command-line or environment value; empty when it is
// neither (zh_CN, en_GB and the like are taken by their first part).
std::string NormalizeLanguageName(const std::string& value);

// A template's parts by argument number: element k holds the part of "%k".
using TemplateArgs = std::array<std::string, 10>;

// True when text is the template with a part (at least one character) in
// place of each "%1".."%9"; each part takes the fewest characters that let
// the rest match.
bool MatchTemplate(const std::string& pattern, const std::string& text, TemplateArgs& args);
// The template with each "%k" replaced by args[k], in one pass (a part that
// holds "%2" stays as it is).
std::string FillTemplate(const std::string& pattern, const TemplateArgs& args);

class CoreTextTranslator : public ITextTranslator {
public:
    // The shown text of one whole source text; the text itself when there is
    // no translation.
    using Lookup = std::function<std::string(const std::string&)>;

    // sources: every source text that may be shown whole or as a template;
    // templates are tried in this order.
    CoreTextTranslator(const std::vector<std::string>& sources, Lookup lookup);

    std::string Translate(const std::string& utf8) const override;

private:
    bool TranslateWhole(const std::string& text, std::string* out) const;
    std::string TranslateLine(const std::string& line) const;

    std::vector<std::string> m_templates;  // the sources with "%1".."%9"
    Lookup m_lookup;
};

// The bridge into English, from the catalogue's texts line by line.
const CoreTextTranslator& CatalogueEnglish();

}  // namespace tarvo
