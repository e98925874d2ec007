#pragma once
// The core's own texts (report captions and labels, form captions it sets,
// messages) by id. Each id has its Chinese text, shown by default, and its
// English text, both in platform/MessageTable.inc; "%1".."%9" in a text are
// the parts that vary (file names, numbers, user data), filled in one pass.
//
// The front end chooses the language once (the window at start-up, tarvo-cli
// from --lang); the core renders a message in it where it draws or shows the
// text. A message travels as a value (id and arguments) until then, so no
// one ever has to recognise a finished sentence.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace tarvo {

enum class Msg : std::uint16_t {
#define TARVO_MESSAGE(id, zh, en) id,
#include "platform/MessageTable.inc"
#undef TARVO_MESSAGE
};

// How many ids the catalogue holds (ids run from 0 to this, exclusive).
std::size_t MessageCount();

enum class Language { Chinese, English };

// Chosen by the front end; Chinese until then.
void SetShownLanguage(Language lang);
Language ShownLanguage();

// An id with the parts that fill its "%1".."%9" (args[0] fills "%1").
struct Message {
    Msg id{};
    std::vector<std::string> args;

    Message() = default;
    Message(Msg i) : id(i) {}  // NOLINT: an id without parts is a message
    Message(Msg i, std::vector<std::string> a) : id(i), args(std::move(a)) {}
};

// The text of an id in a language, slots unfilled.
const char* CatalogueText(Msg id, Language lang);
// The id's name as written in the catalogue (for tests and diagnostics).
const char* MessageName(Msg id);

// The pattern with each "%k" replaced by args[k-1], in one pass: a part that
// holds "%2" stays as it is. A slot without a part is left as written.
std::string FillSlots(const std::string& pattern, const std::vector<std::string>& args);

// A message in a language, or in the shown one.
std::string Render(const Message& m, Language lang);
std::string Render(const Message& m);

// The text of an id in the shown language, with its parts.
std::string Text(Msg id);
std::string Text(Msg id, std::initializer_list<std::string> args);

// "en" or "zh" from a command-line or environment value; empty when it is
// neither (zh_CN, en_GB and the like are taken by their first part).
std::string NormalizeLanguageName(const std::string& value);

// True when the UTF-8 text holds a CJK character or CJK punctuation
// (U+3000..U+9FFF): tests use it to find a text left untranslated.
bool HasIdeograph(const std::string& utf8);

}  // namespace tarvo
