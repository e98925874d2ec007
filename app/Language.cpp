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
#include <QRegularExpression>
#include <QSettings>
#include <QTranslator>
#include <vector>

#include "app/AppStrings.h"
#include "app/MessageBox.h"
#include "platform/TextTranslator.h"

namespace tarvo::app {

namespace {

constexpr char kCoreContext[] = "core";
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

bool HasIdeograph(const QString& s) {
    for (QChar c : s)
        if (c.unicode() >= 0x3000 && c.unicode() <= 0x9FFF) return true;
    return false;
}

// The core's texts with variable parts: "%1".."%3" stand for the arguments.
struct Pattern {
    QString source;
    QRegularExpression match;
    std::vector<int> marks;  // the argument number of each capture, in order
};

const std::vector<Pattern>& Patterns() {
    static const std::vector<Pattern> patterns = [] {
        std::vector<Pattern> out;
        static const QRegularExpression mark(QStringLiteral("%([1-9])"));
        for (const QString& source : CoreTexts()) {
            if (!source.contains(mark)) continue;
            Pattern p{source, {}, {}};
            QString re = QStringLiteral("^");
            qsizetype at = 0;
            for (auto it = mark.globalMatch(source); it.hasNext();) {
                const auto m = it.next();
                re += QRegularExpression::escape(source.mid(at, m.capturedStart() - at));
                re += QStringLiteral("(.+?)");
                p.marks.push_back(m.captured(1).toInt());
                at = m.capturedEnd();
            }
            re += QRegularExpression::escape(source.mid(at)) + QStringLiteral("$");
            p.match = QRegularExpression(re, QRegularExpression::DotMatchesEverythingOption);
            out.push_back(std::move(p));
        }
        return out;
    }();
    return patterns;
}

QString Lookup(const QString& source) {
    const QByteArray utf8 = source.toUtf8();
    return QCoreApplication::translate(kCoreContext, utf8.constData());
}

// One whole text: as it is, or as a template with its arguments.
bool TranslateWhole(const QString& text, QString* out) {
    const QString direct = Lookup(text);
    if (direct != text) {
        *out = direct;
        return true;
    }
    for (const Pattern& p : Patterns()) {
        const auto m = p.match.match(text);
        if (!m.hasMatch()) continue;
        QString shown = Lookup(p.source);
        if (shown == p.source) return false;
        // Filled in one pass, so an argument holding "%2" stays as it is.
        QStringList args(10);
        for (std::size_t i = 0; i < p.marks.size(); ++i)
            args[p.marks[i]] = m.captured(static_cast<int>(i) + 1);
        QString filled;
        for (qsizetype i = 0; i < shown.size(); ++i) {
            if (shown[i] == '%' && i + 1 < shown.size() && shown[i + 1] >= '1' && shown[i + 1] <= '9') {
                filled += args[shown[i + 1].digitValue()];
                ++i;
            } else {
                filled += shown[i];
            }
        }
        *out = filled;
        return true;
    }
    return false;
}

// One line: its blanks kept, then whole, else sentence by sentence.
QString TranslateLine(const QString& line) {
    if (!HasIdeograph(line)) return line;
    qsizetype begin = 0, end = line.size();
    while (begin < end && line[begin].isSpace()) ++begin;
    while (end > begin && line[end - 1].isSpace()) --end;
    const QString core = line.mid(begin, end - begin);
    QString shown = Lookup(core);
    if (shown != core) return line.left(begin) + shown + line.mid(end);
    // Sentences put together: each one on its own, when each is known (a
    // template's argument must not swallow the sentences after it).
    static const QRegularExpression sentenceEnd(QStringLiteral("(?<=[。；])"));
    const QStringList sentences = core.split(sentenceEnd, Qt::SkipEmptyParts);
    if (sentences.size() > 1) {
        QString joined;
        bool all = true;
        for (const QString& s : sentences) {
            QString part;
            if (!TranslateWhole(s.trimmed(), &part)) {
                all = false;
                break;
            }
            if (!joined.isEmpty()) joined += ' ';
            joined += part;
        }
        if (all) return line.left(begin) + joined + line.mid(end);
    }
    if (TranslateWhole(core, &shown)) return line.left(begin) + shown + line.mid(end);
    return line;
}

class CoreTranslator : public ITextTranslator {
public:
    std::string Translate(const std::string& utf8) const override {
        return TranslateCoreText(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())))
            .toStdString();
    }
};

}  // namespace

QString NormalizeLanguage(const QString& value) {
    const QString v = value.trimmed().toLower();
    if (v.startsWith(QLatin1String("en"))) return kLanguageEnglish;
    if (v.startsWith(QLatin1String("zh")) || v == QLatin1String("cn")) return kLanguageChinese;
    return QString();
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
    static const CoreTranslator core;
    SetTextTranslator(english ? &core : nullptr);
}

QString TranslateCoreText(const QString& text) {
    if (InstalledLanguage() == kLanguageChinese || !HasIdeograph(text)) return text;
    static const QRegularExpression lineBreak(QStringLiteral("[\r\n]"));
    QString out;
    qsizetype at = 0;
    for (auto it = lineBreak.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        out += TranslateLine(text.mid(at, m.capturedStart() - at)) + m.captured();
        at = m.capturedEnd();
    }
    return out + TranslateLine(text.mid(at));
}

void AddLanguageMenu(QMainWindow& frame) {
    QMenu* view = nullptr;
    for (QAction* a : frame.menuBar()->actions())
        if (a->menu() && a->text() == QStringLiteral("查看(&View)")) view = a->menu();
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
