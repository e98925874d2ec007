#pragma once
// About box, dialog 100: the logo, the program's name and version, and an OK
// button; nothing is read back.
#include <QDialog>

class QLabel;
class QPushButton;

namespace tarvo::app {

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
    QLabel* Logo() const { return m_pLogo; }
    QPushButton* OkButton() const { return m_pOk; }
    QLabel* VersionLabel() const { return m_pVersion; }

private:
    QLabel* m_pLogo;
    QPushButton* m_pOk;
    QLabel* m_pVersion;
};

}  // namespace tarvo::app
