#pragma once
// The working folder of one window test: a fresh temporary folder made the
// current one (the program keeps its small files there) with the settings
// cleared; on leaving, the current folder moves out before it is removed.
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "app/AppStrings.h"

namespace tarvo::test {

class WindowTestDir : public QTemporaryDir {
public:
    WindowTestDir() {
        if (isValid()) QDir::setCurrent(path());
        QSettings(app::kSettingsOrganisation, app::kSettingsApplication).clear();
        // The sensor files of a program past its first start (whose note
        // about the default coefficients has been seen).
        for (const char* name : {"SensorsZ.TXT", "SensorsX.TXT", "SensorsY.TXT"}) {
            QFile file(filePath(QLatin1String(name)));
            if (file.open(QIODevice::WriteOnly)) file.write("1.000");
        }
    }
    ~WindowTestDir() { QDir::setCurrent(QDir::tempPath()); }
    WindowTestDir(const WindowTestDir&) = delete;
    WindowTestDir& operator=(const WindowTestDir&) = delete;
};

}  // namespace tarvo::test
