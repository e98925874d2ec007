/*
 * Builds a fixed-size about box entirely in its constructor: a logo, an OK button that closes the
 * dialog and the program version, each placed by converted dialog coordinates instead of a layout.
 */
#include "app/AboutDlg.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

#include "app/FormLayout.h"

#ifndef TARVO_VERSION
// Has to be a string literal, since QStringLiteral below joins a prefix to it at compile time.
#define TARVO_VERSION "unknown"
#endif

namespace tarvo::app {

CAboutDlg::CAboutDlg(QWidget* parent)
    : QDialog(parent),
      m_pLogo(new QLabel(this)),
      m_pOk(new QPushButton(QCoreApplication::translate("CAboutDlg", "确定"), this)),
      m_pVersion(new QLabel(this)) {
    setWindowTitle(QCoreApplication::translate("CAboutDlg", "关于"));
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(16);
    setFont(font);
    setFixedSize(DluToPixels(0, 0, 191, 76).size());
    m_pLogo->setObjectName(QStringLiteral("1060"));
    // The label does not scale the picture: it is drawn at its own size, centred in the rectangle
    // set below.
    m_pLogo->setPixmap(QPixmap(QStringLiteral(":/logo.png")));
    m_pLogo->setAlignment(Qt::AlignCenter);
    m_pLogo->setGeometry(DluToPixels(7, 12, 56, 57));
    m_pOk->setObjectName(QStringLiteral("1"));
    m_pOk->setGeometry(DluToPixels(135, 13, 43, 21));
    m_pOk->setDefault(true);
    // The version a support question needs, selectable so it can be copied.
    m_pVersion->setObjectName(QStringLiteral("version"));
    m_pVersion->setText(QCoreApplication::translate("CAboutDlg", "Tarvo 电梯测试\n版本 %1")
                            .arg(QStringLiteral(TARVO_VERSION)));
    m_pVersion->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_pVersion->setGeometry(DluToPixels(68, 40, 118, 30));
    connect(m_pOk, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace tarvo::app
