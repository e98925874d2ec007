#pragma once
// Every message box of the window goes through here: captioned with the
// window title, OK or Yes/No/Cancel. Tests replace the dialog with a hook that
// records the text and answers.
#include <QString>
#include <functional>

#include "platform/FormControls.h"

class QWidget;

namespace tarvo::app {

using MessageBoxHook = std::function<MsgAnswer(const QString& text, MsgType type)>;

MsgAnswer ShowMessageBox(QWidget* parent, const QString& text, MsgType type = MsgType::Ok);
// An empty hook restores the real dialog.
void SetMessageBoxHook(MessageBoxHook hook);

}  // namespace tarvo::app
