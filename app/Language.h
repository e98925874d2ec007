#pragma once
// The language of the window: Chinese (the source texts, the default) or
// English. Chosen by `--lang en|zh`, else TARVO_LANG, else the settings, and
// applied when the program starts; the View menu's "语言 / Language" submenu
// stores the choice for the next start.
//
// The core writes its texts in Chinese and knows nothing of Qt: its captions
// and messages are looked up here at the edge ("core" context), whole, as a
// template with arguments (file names, numbers), or line by line and sentence
// by sentence.
#include <QString>

class QMainWindow;
class QObject;

namespace tarvo::app {

inline const QString kLanguageChinese = QStringLiteral("zh");
inline const QString kLanguageEnglish = QStringLiteral("en");

// "en" or "zh" from a command-line or environment value; empty when it is
// neither (zh_CN, en_GB and the like are taken by their first part).
QString NormalizeLanguage(const QString& value);

// The command line's choice, taken before the application object is made.
void SetCommandLineLanguage(const QString& lang);
// The language this start uses: command line, TARVO_LANG, settings, Chinese.
QString ChosenLanguage();
// The language the translators were installed for.
QString CurrentLanguage();
// The stored choice for the next start.
QString StoredLanguage();
void StoreLanguage(const QString& lang);

// Installs the translators of the chosen language (the program's own texts,
// the toolkit's dialogs, the core's texts), owned by `owner`. Called once at
// start-up; calling it again replaces them (used by tests).
void InstallLanguage(QObject* owner);
void InstallLanguage(QObject* owner, const QString& lang);

// A core text in the current language (see above); unchanged when there is
// no translation.
QString TranslateCoreText(const QString& text);
// Every source text the core may show whole or as a template, for the
// pattern lookup and for tests.
const QStringList& CoreTexts();

// Appends the "语言 / Language" submenu to the frame's View menu.
void AddLanguageMenu(QMainWindow& frame);

}  // namespace tarvo::app
