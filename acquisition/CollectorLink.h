#pragma once
// The messages of the collector link (its commands are in Protocol.h).
#include <string>

#include "acquisition/Protocol.h"

namespace tarvo {

// Message texts as the program has always had them; each \r is a line break.
extern const char* const kMsgConnectFailed;
extern const char* const kMsgPrepareFailed;

// A message text for the form's message box: carriage returns become line
// breaks.
std::string MessageLines(const std::string& text);

}  // namespace tarvo
