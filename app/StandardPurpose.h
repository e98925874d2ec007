#pragma once
// The test purpose of a brake record in the standard view: a "试验目的"
// choice (brake records only) and a line with how the car moved and what the
// record was tested for. Kept apart from the view's layout so that the view
// only places it and stores what is chosen.
#include <QWidget>
#include <string>

class QComboBox;
class QLabel;

namespace tarvo::standard {
struct StandardResult;
}

namespace tarvo::app {

class StandardPurposeBox : public QWidget {
    Q_OBJECT
public:
    explicit StandardPurposeBox(QWidget* parent = nullptr);

    // Shown for a brake record, with the purpose kept for it selected;
    // hidden for any other record.
    void Show(const standard::StandardResult& r, const std::string& purpose);
    QComboBox* Choice() const { return m_pChoice; }
    QLabel* Motion() const { return m_pMotion; }

signals:
    // The user chose a purpose (a key of the test purposes, empty for none).
    void PurposeChosen(const std::string& purpose);

private:
    QComboBox* m_pChoice;
    QLabel* m_pMotion;
};

}  // namespace tarvo::app
