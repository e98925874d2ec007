#include "app/AboutDlg.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

#include "app/FormLayout.h"

namespace tarvo::app {

CAboutDlg::CAboutDlg(QWidget* parent)
    : QDialog(parent),
      m_pLogo(new QLabel(this)),
      m_pOk(new QPushButton(QCoreApplication::translate("CAboutDlg", "确定"), this)) {
    setWindowTitle(QCoreApplication::translate("CAboutDlg", "关于"));
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(16);
    setFont(font);
    setFixedSize(DluToPixels(0, 0, 191, 76).size());
    m_pLogo->setObjectName(QStringLiteral("1060"));
    m_pLogo->setPixmap(QPixmap(QStringLiteral(":/logo.png")));
    m_pLogo->setAlignment(Qt::AlignCenter);
    m_pLogo->setGeometry(DluToPixels(7, 12, 56, 57));
    m_pOk->setObjectName(QStringLiteral("1"));
    m_pOk->setGeometry(DluToPixels(135, 13, 43, 21));
    m_pOk->setDefault(true);
    connect(m_pOk, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace tarvo::app
