#pragma once
// File names as the window holds them. A name on disk is bytes; most are
// UTF-8, but one copied from another system (a GBK name from a Windows share)
// is not, and the toolkit's own conversion turns such bytes into U+FFFD, after
// which the file can no longer be opened. Here every byte that is not part of
// valid UTF-8 is kept as a lone low surrogate (U+DC80..U+DCFF), which no
// UTF-8 text decodes to, so that the bytes come back unchanged for opening.
#include <QByteArray>
#include <QString>
#include <string>

namespace tarvo::app {

// The bytes of a name (argv, a hand-over, a URL) as the window's text.
QString DecodeFileName(const QByteArray& bytes);
// The name's bytes again, for the system calls.
QByteArray EncodeFileName(const QString& name);
std::string FileSystemName(const QString& name);
// True when the name holds bytes that are not UTF-8.
bool HasForeignBytes(const QString& name);

// A name for display in a message, a caption or a menu: control characters
// (ESC, CR, LF, ...) and the bytes that are not UTF-8 as C escapes, so that a
// name stays on one line and shows what it is. Never used for opening.
QString ShownFileName(const QString& name);

// A whole message whose parts came from outside: as ShownFileName, but its
// own line breaks (LF) and tabs stay. A second guard under MessageNamingFile
// for texts that name a file without saying which.
QString ShownMessage(const QString& text);

// A message of the core that names the file whose bytes are rawName: the
// name shown as ShownFileName, the rest of the text as it is.
QString MessageNamingFile(const std::string& message, const std::string& rawName);

}  // namespace tarvo::app
