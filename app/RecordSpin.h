#pragma once
// The record selector's spin control 1014: a horizontal up-down pair that
// wraps around and writes its new position into its buddy edit 1015. Like
// the platform control it takes its current position from the buddy's text,
// so a number the program wrote there is where the next step starts.
#include <QWidget>
#include <functional>

class QLineEdit;
class QToolButton;

namespace tarvo::app {

class CRecordSpin : public QWidget {
    Q_OBJECT
public:
    explicit CRecordSpin(QWidget* parent = nullptr);

    void SetBuddy(QLineEdit* buddy);
    void SetRange(int lower, int upper);
    int Lower() const { return m_nLower; }
    int Upper() const { return m_nUpper; }
    // Writes a position into the buddy; the form routes it like any write.
    void SetWriter(std::function<void(int)> writer) { m_writer = std::move(writer); }

    // One step back (-1) or on (+1), wrapping at the ends of the range.
    void Step(int delta);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int Position() const;

    QToolButton* m_pDown;
    QToolButton* m_pUp;
    QLineEdit* m_pBuddy = nullptr;
    int m_nLower = 1;
    int m_nUpper = 1;
    int m_nPos = 1;
    std::function<void(int)> m_writer;
};

}  // namespace tarvo::app
