/*
 * Clicks on the two buttons, arrow keys on the widget and Up or Down caught in the buddy edit all
 * end in Step, which works out the next number and hands it to the writer callback. The edit is
 * only read here, so without a writer a step changes nothing but m_nPos.
 */
#include "app/RecordSpin.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

namespace tarvo::app {

CRecordSpin::CRecordSpin(QWidget* parent)
    : QWidget(parent), m_pDown(new QToolButton(this)), m_pUp(new QToolButton(this)) {
    m_pDown->setArrowType(Qt::LeftArrow);
    m_pUp->setArrowType(Qt::RightArrow);
    m_pDown->setAutoRepeat(true);
    m_pUp->setAutoRepeat(true);
    // A click on an arrow leaves the focus where it was, for instance in the buddy edit.
    m_pDown->setFocusPolicy(Qt::NoFocus);
    m_pUp->setFocusPolicy(Qt::NoFocus);
    setFocusPolicy(Qt::StrongFocus);
    connect(m_pDown, &QToolButton::clicked, this, [this] { Step(-1); });
    connect(m_pUp, &QToolButton::clicked, this, [this] { Step(+1); });
}

void CRecordSpin::SetBuddy(QLineEdit* buddy) {
    m_pBuddy = buddy;
    if (buddy) buddy->installEventFilter(this);
}

void CRecordSpin::SetRange(int lower, int upper) {
    m_nLower = lower;
    m_nUpper = upper;
}

int CRecordSpin::Position() const {
    bool ok = false;
    // Empty, non-numeric or overflowing text clears ok, and the last stepped position stands in.
    int pos = m_pBuddy ? m_pBuddy->text().trimmed().toInt(&ok) : 0;
    return ok ? pos : m_nPos;
}

void CRecordSpin::Step(int delta) {
    if (m_nUpper < m_nLower) return;
    int pos = Position() + delta;
    // With a range of 1 to 5, 5 + 1 gives 1 and 1 - 1 gives 5; a typed 99 stepped down is 98, so
    // it also lands on 1.
    if (pos > m_nUpper) pos = m_nLower;
    if (pos < m_nLower) pos = m_nUpper;
    m_nPos = pos;
    if (m_writer) m_writer(pos);
}

void CRecordSpin::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Down:
            Step(-1);
            return;
        case Qt::Key_Right:
        case Qt::Key_Up:
            Step(+1);
            return;
        default:
            QWidget::keyPressEvent(event);
    }
}

// The arrow keys also step while the buddy edit has the focus.
bool CRecordSpin::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_pBuddy && event->type() == QEvent::KeyPress) {
        int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            Step(key == Qt::Key_Up ? +1 : -1);
            // Keeps the key from the edit; Left and Right still reach it and move its cursor.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CRecordSpin::resizeEvent(QResizeEvent*) {
    int half = width() / 2;
    m_pDown->setGeometry(0, 0, half, height());
    // Takes the odd pixel: a width of 25 splits into 12 and 13.
    m_pUp->setGeometry(half, 0, width() - half, height());
}

}  // namespace tarvo::app
