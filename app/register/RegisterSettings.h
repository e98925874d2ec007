#pragma once
// The register's settings: which register (the SQLite file by default, or a
// PostgreSQL address; a password is never kept), tried with "连接测试",
// and the test plan of each kind of inspection.
#include <QDialog>
#include <map>
#include <string>

class QLabel;
class QLineEdit;

namespace tarvo::app {

class RegisterSettingsDialog : public QDialog {
    Q_OBJECT
public:
    explicit RegisterSettingsDialog(QWidget* parent = nullptr);

    QLineEdit* Location() const { return m_location; }
    QLabel* TestResult() const { return m_result; }
    // Tries the location entered and says what was found.
    void TestConnection();
    // Stores what was entered; false (nothing stored) with the reason shown.
    bool Store();

private:
    QLineEdit* m_location;
    QLabel* m_result;
    std::map<std::string, QLineEdit*> m_plans;
};

}  // namespace tarvo::app
