#pragma once
// The language of the window: Chinese (the source texts, the default) or
// English. Chosen by `--lang en|zh`, else TARVO_LANG, else the settings, and
// applied when the program starts; the View menu's "语言 / Language" submenu
// stores the choice for the next start.
//
// The core knows nothing of Qt: its texts come from its own catalogue of
// Chinese and English texts by id (platform/Messages.h), rendered in the
// language installed here.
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

// Appends the "语言 / Language" submenu to the frame's View menu.
void AddLanguageMenu(QMainWindow& frame);

}  // namespace tarvo::app
