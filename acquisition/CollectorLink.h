#pragma once
// What the program says to the collector and the messages of the link.
#include <string>

namespace tarvo {

// Commands, each ended by a carriage return.
constexpr char kCmdHalt[] = "H\r";
constexpr char kCmdIdentify[] = "R1B\r";
constexpr char kCmdStart[] = "S\r";
constexpr char kIdentifyAnswer[] = "R81\r";

// Message texts as the program has always had them; each \r is a line break.
extern const char* const kMsgConnectFailed;
extern const char* const kMsgPrepareFailed;

// A message text for the form's message box: carriage returns become line
// breaks.
std::string MessageLines(const std::string& text);

}  // namespace tarvo
