#pragma once
// The serial channel to the data collector (one port, opened for exclusive use
// around each exchange). Placeholder declaration; the acquisition subsystem
// fills it in.
#include <string>

namespace tarvo {

class CCommPort {
public:
    CCommPort() = default;
    virtual ~CCommPort() = default;

    std::string m_strReceived;
    int m_nPort = 1;
    int m_nBaudRate = 115200;
};

}  // namespace tarvo
