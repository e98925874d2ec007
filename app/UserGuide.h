#pragma once
// The user guide is the README the package installs beside the program
// (share/doc/tarvo/README.md); run from a build tree it is the source's own.
#include <QString>
#include <QStringList>

class QWidget;

namespace tarvo::app {

// Where the guide is looked for, first found wins.
QStringList UserGuideCandidates();
// The guide's path, or empty when none of the candidates exists.
QString UserGuidePath();
// Opens the guide in the desktop's viewer; when there is none (or no viewer
// takes it) a message says where it was looked for.
void OpenUserGuide(QWidget* parent);

}  // namespace tarvo::app
