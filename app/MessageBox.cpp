#include "app/MessageBox.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMessageBox>

#include "app/AppStrings.h"
#include "app/FileNames.h"
#include "app/Language.h"

namespace tarvo::app {

namespace {
MessageBoxHook& Hook() {
    static MessageBoxHook hook;
    return hook;
}
}  // namespace

void SetMessageBoxHook(MessageBoxHook hook) {
    Hook() = std::move(hook);
}

MsgAnswer ShowMessageBox(QWidget* parent, const QString& message, MsgType type) {
    // The core's messages arrive rendered in the window's language.
    // Control characters of a file name in it never reach the dialog raw.
    const QString text = ShownMessage(message);
    if (Hook()) return Hook()(text, type);
    if (type == MsgType::YesNo) {
        // Asked before a record goes: a stray Enter must keep it.
        QMessageBox box(QMessageBox::Question, ShownWindowTitle(), text, QMessageBox::Yes | QMessageBox::No,
                        parent);
        box.setTextFormat(Qt::PlainText);
        box.button(QMessageBox::Yes)->setText(QCoreApplication::translate("MessageBox", "是(&Y)"));
        box.button(QMessageBox::No)->setText(QCoreApplication::translate("MessageBox", "否(&N)"));
        box.setDefaultButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes ? MsgAnswer::Yes : MsgAnswer::No;
    }
    if (type != MsgType::YesNoCancel) {
        // The program's own messages carry no icon; file and printer
        // failures the exclamation mark the platform gave them.
        QMessageBox box(type == MsgType::FileError ? QMessageBox::Warning : QMessageBox::NoIcon,
                        ShownWindowTitle(), text, QMessageBox::Ok, parent);
        box.setTextFormat(Qt::PlainText);  // file names are never markup
        box.button(QMessageBox::Ok)->setText(QCoreApplication::translate("MessageBox", "确定"));
        box.exec();
        return MsgAnswer::Ok;
    }
    QMessageBox box(QMessageBox::Question, ShownWindowTitle(), text,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent);
    box.setTextFormat(Qt::PlainText);
    box.button(QMessageBox::Yes)->setText(QCoreApplication::translate("MessageBox", "是(&Y)"));
    box.button(QMessageBox::No)->setText(QCoreApplication::translate("MessageBox", "否(&N)"));
    box.button(QMessageBox::Cancel)->setText(QCoreApplication::translate("MessageBox", "取消"));
    box.setDefaultButton(QMessageBox::Yes);
    switch (box.exec()) {
        case QMessageBox::Yes:
            return MsgAnswer::Yes;
        case QMessageBox::No:
            return MsgAnswer::No;
        default:
            return MsgAnswer::Cancel;
    }
}

}  // namespace tarvo::app
