#pragma once
// The window's fixed texts: the document template strings and the settings
// names the recent-file list lives under.
#include <QCoreApplication>
#include <QString>

namespace tarvo::app {

inline const QString kWindowTitle = QStringLiteral("Quorvin电子");
inline const QString kNewDocumentTitle = QStringLiteral("RIDO\\RIDO");
inline const QString kNewFileName = QStringLiteral("RIDO");
inline const QString kFileFilterName = QStringLiteral("RIDO(*.lif)");
inline const QString kFileExtension = QStringLiteral(".lif");
inline const QString kFileTypeId = QStringLiteral("RIDO.Document");
inline const QString kFileTypeName = QStringLiteral("RIDO Document");
inline const char* const kAllFilesFilter = QT_TRANSLATE_NOOP("CMainFrame", "所有文件 (*)");

inline const QString kSettingsOrganisation = QStringLiteral("Quorvin电子");
inline const QString kSettingsApplication = QStringLiteral("Quorvin电子");
inline const QString kRecentFileSection = QStringLiteral("Recent File List");
constexpr int kRecentFileCount = 4;

// Shown through the translation (context "CMainFrame").
inline const char* const kIdlePrompt = QT_TRANSLATE_NOOP("CMainFrame", "如需帮助，请按F1键");
inline const char* const kSaveQuestion = QT_TRANSLATE_NOOP("CMainFrame", "将改动保存到 %1？");

// The window title in the current language ("Quorvin电子" in Chinese).
inline QString ShownWindowTitle() {
    return QCoreApplication::translate("CMainFrame", "Quorvin电子");
}

}  // namespace tarvo::app
