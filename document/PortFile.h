#pragma once
// "Comport.TXT" in the current folder: the serial port the collector was
// last found on, as "COM" and the number followed by a zero byte.
namespace tarvo {

inline constexpr const char kPortFileName[] = "Comport.TXT";

// The port the file names. A missing file is made naming port 1 (unless the
// program's own files are read-only) and gives 1, as does one that cannot be
// made; text that is no number gives 0, which never opens.
int ReadPortFile();

// Writes "COM<port>" and zero bytes over the start of the file (made when
// missing), keeping what follows. Nothing is written through a symbolic link
// or into anything but a regular file.
void WritePortFile(int port);

}  // namespace tarvo
