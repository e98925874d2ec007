#pragma once
// The window's fixed texts: the document template strings and the settings
// names the recent-file list lives under.
#include <QString>

namespace tarvo::app {

inline const QString kWindowTitle = QStringLiteral("Quorvin电子");
inline const QString kNewDocumentTitle = QStringLiteral("RIDO\\RIDO");
inline const QString kNewFileName = QStringLiteral("RIDO");
inline const QString kFileFilterName = QStringLiteral("RIDO(*.lif)");
inline const QString kFileExtension = QStringLiteral(".lif");
inline const QString kFileTypeId = QStringLiteral("RIDO.Document");
inline const QString kFileTypeName = QStringLiteral("RIDO Document");
inline const QString kAllFilesFilter = QStringLiteral("所有文件 (*)");

inline const QString kSettingsOrganisation = QStringLiteral("Quorvin电子");
inline const QString kSettingsApplication = QStringLiteral("Quorvin电子");
inline const QString kRecentFileSection = QStringLiteral("Recent File List");
constexpr int kRecentFileCount = 4;

inline const QString kIdlePrompt = QStringLiteral("如需帮助，请按F1键");
inline const QString kSaveQuestion = QStringLiteral("将改动保存到 %1？");

}  // namespace tarvo::app
