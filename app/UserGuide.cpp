/*
 * Finds the README that serves as the user guide and hands it to the desktop. The search and the
 * not-found message both build their list through the same function, so the message names the
 * places that were tried, in order.
 */
#include "app/UserGuide.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "app/MessageBox.h"

namespace tarvo::app {

QStringList UserGuideCandidates() {
    QStringList places;
    // An explicit place first (a site that keeps its own copy of the guide).
    const QString own = qEnvironmentVariable("TARVO_USER_GUIDE");
    if (!own.isEmpty()) places << own;
    const QDir bin(QCoreApplication::applicationDirPath());
    places << bin.absoluteFilePath(QStringLiteral("../share/doc/tarvo/README.md"));
#ifdef TARVO_SOURCE_README
    places << QStringLiteral(TARVO_SOURCE_README);
#endif
    return places;
}

QString UserGuidePath() {
    // A folder fails isFile, so a variable naming one falls through to the next place. The winner
    // loses its "bin/.." part before it is opened or shown.
    for (const QString& p : UserGuideCandidates())
        if (QFileInfo(p).isFile()) return QDir::cleanPath(QFileInfo(p).absoluteFilePath());
    return QString();
}

void OpenUserGuide(QWidget* parent) {
    const QString path = UserGuidePath();
    if (path.isEmpty()) {
        ShowMessageBox(parent,
                       QCoreApplication::translate("UserGuide", "找不到用户指南 (README.md)。查找过:\n%1")
                           .arg(UserGuideCandidates().join(QLatin1Char('\n'))));
        return;
    }
    // A false return means the desktop could not be asked, so the message gives the path for
    // opening by hand.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        ShowMessageBox(
            parent, QCoreApplication::translate("UserGuide", "没有程序能打开用户指南。它在:\n%1").arg(path));
}

}  // namespace tarvo::app
