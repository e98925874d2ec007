#include "app/Language.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSettings>
#include <QTranslator>

#include "app/AppStrings.h"
#include "app/CommandTable.h"
#include "app/MessageBox.h"
#include "platform/Messages.h"

namespace tarvo::app {

namespace {

const QString kLanguageKey = QStringLiteral("Settings/Language");

QString& CommandLineLanguage() {
    static QString lang;
    return lang;
}

QString& InstalledLanguage() {
    static QString lang = kLanguageChinese;
    return lang;
}

struct Installed {
    QPointer<QTranslator> own;
    QPointer<QTranslator> toolkit;
};
Installed& Translators() {
    static Installed t;
    return t;
}

}  // namespace

QString NormalizeLanguage(const QString& value) {
    return QString::fromStdString(NormalizeLanguageName(value.toStdString()));
}

void SetCommandLineLanguage(const QString& lang) {
    CommandLineLanguage() = NormalizeLanguage(lang);
}

QString StoredLanguage() {
    QSettings settings(kSettingsOrganisation, kSettingsApplication);
    return NormalizeLanguage(settings.value(kLanguageKey).toString());
}

void StoreLanguage(const QString& lang) {
    QSettings settings(kSettingsOrganisation, kSettingsApplication);
    settings.setValue(kLanguageKey, NormalizeLanguage(lang));
}

QString ChosenLanguage() {
    if (!CommandLineLanguage().isEmpty()) return CommandLineLanguage();
    const QString env = NormalizeLanguage(qEnvironmentVariable("TARVO_LANG"));
    if (!env.isEmpty()) return env;
    const QString stored = StoredLanguage();
    return stored.isEmpty() ? kLanguageChinese : stored;
}

QString CurrentLanguage() {
    return InstalledLanguage();
}

void InstallLanguage(QObject* owner) {
    InstallLanguage(owner, ChosenLanguage());
}

void InstallLanguage(QObject* owner, const QString& lang) {
    Installed& t = Translators();
    for (QTranslator* old : {t.own.data(), t.toolkit.data()}) {
        if (!old) continue;
        QCoreApplication::removeTranslator(old);
        delete old;
    }
    const bool english = NormalizeLanguage(lang) == kLanguageEnglish;
    InstalledLanguage() = english ? kLanguageEnglish : kLanguageChinese;
    if (english) {
        // The toolkit's own texts are English already.
        auto* own = new QTranslator(owner);
        if (own->load(QStringLiteral(":/i18n/tarvo_en.qm"))) {
            QCoreApplication::installTranslator(own);
            t.own = own;
        } else {
            delete own;
        }
    } else {
        // The toolkit's own dialogs and buttons (open, save, print, their
        // messages) speak Chinese like the rest of the program.
        auto* toolkit = new QTranslator(owner);
        if (toolkit->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qt"),
                          QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            QCoreApplication::installTranslator(toolkit);
            t.toolkit = toolkit;
        } else {
            delete toolkit;
        }
    }
    SetShownLanguage(english ? Language::English : Language::Chinese);
}

void AddLanguageMenu(QMainWindow& frame) {
    QMenu* view = frame.menuBar()->findChild<QMenu*>(QLatin1String(kMenuView));
    if (!view) return;
    // Both names in both languages, so a user who cannot read the current
    // one still finds the way back.
    QMenu* menu = view->addMenu(QStringLiteral("语言 / Language"));
    menu->setObjectName(QStringLiteral("language"));
    auto* group = new QActionGroup(menu);
    const struct {
        QString lang;
        QString text;
    } choices[] = {{kLanguageChinese, QStringLiteral("中文")}, {kLanguageEnglish, QStringLiteral("English")}};
    for (const auto& c : choices) {
        QAction* a = menu->addAction(c.text);
        a->setObjectName(QStringLiteral("language-") + c.lang);
        a->setCheckable(true);
        a->setChecked(c.lang == CurrentLanguage());
        group->addAction(a);
        const QString lang = c.lang;
        QObject::connect(a, &QAction::triggered, &frame, [&frame, lang] {
            StoreLanguage(lang);
            if (lang == CurrentLanguage()) return;
            // Told in the chosen language and in the current one.
            ShowMessageBox(
                &frame,
                lang == kLanguageEnglish
                    ? QStringLiteral("The window will be in English the next time the program starts.\n"
                                     "程序下次启动时使用英文界面。")
                    : QStringLiteral("程序下次启动时使用中文界面。\n"
                                     "The window will be in Chinese the next time the program starts."),
                tarvo::MsgType::Ok);
        });
    }
}

}  // namespace tarvo::app
