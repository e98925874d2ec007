/*
 * Offers the test purposes as a choice whose items carry the key as data, apart from the
 * translated text. Show sets the box from a record, and a user's choice goes out only as the
 * PurposeChosen signal, so storing it is left to the receiver.
 */
#include "app/StandardPurpose.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QSignalBlocker>

#include "analysis/standard/StandardTypes.h"
#include "view/StandardLabels.h"

namespace tarvo::app {

namespace {

// The core renders its texts in the window's language.
QString U(const std::string& s) {
    return QString::fromStdString(s);
}

}  // namespace

StandardPurposeBox::StandardPurposeBox(QWidget* parent)
    : QWidget(parent), m_pChoice(new QComboBox), m_pMotion(new QLabel) {
    setObjectName(QStringLiteral("testPurposeBox"));
    m_pChoice->setObjectName(QStringLiteral("testPurpose"));
    m_pMotion->setObjectName(QStringLiteral("brakeMotion"));
    m_pMotion->setWordWrap(true);
    // The empty key comes first because Show falls back to index 0.
    m_pChoice->addItem(U(StandardPurposeText("")), QString());
    for (const std::string& key : standard::TestPurposes())
        m_pChoice->addItem(U(StandardPurposeText(key)), QString::fromStdString(key));
    auto* form = new QFormLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(U(Text(Msg::LabelTestPurpose)), m_pChoice);
    form->addRow(U(Text(Msg::LabelMotion)), m_pMotion);
    // QComboBox emits activated for a user's choice only, so the selection made in Show is not
    // reported back as a new purpose.
    connect(m_pChoice, &QComboBox::activated, this,
            [this] { emit PurposeChosen(m_pChoice->currentData().toString().toStdString()); });
    hide();
}

void StandardPurposeBox::Show(const standard::StandardResult& r, const std::string& purpose) {
    if (r.kind != standard::Kind::Brake) {
        hide();
        return;
    }
    const QSignalBlocker quiet(m_pChoice);
    const int at = m_pChoice->findData(QString::fromStdString(purpose));
    // findData gives -1 for a key not in the list, which then shows as no purpose.
    m_pChoice->setCurrentIndex(at < 0 ? 0 : at);
    QString motion = U(StandardMotionText(r.brake.motion));
    if (r.brake.direction != 0) motion += QStringLiteral(", ") + U(StandardDirectionText(r.brake.direction));
    m_pMotion->setText(motion);
    show();
}

}  // namespace tarvo::app
