#pragma once
// A port provider that remembers which port numbers were asked for and
// hands the rest to another provider (the machine's port map by default).
#include <vector>

#include "platform/PortMap.h"

namespace tarvo::test {

class LoggingPortProvider : public ISerialPortProvider {
public:
    explicit LoggingPortProvider(ISerialPortProvider* inner = nullptr) : m_inner(inner ? inner : &m_map) {}
    std::unique_ptr<ISerialDevice> OpenPort(int number) override {
        attempts.push_back(number);
        return m_inner->OpenPort(number);
    }
    std::string DeviceName(int number) const override { return m_inner->DeviceName(number); }
    std::vector<int> attempts;

private:
    PortMap m_map;
    ISerialPortProvider* m_inner;
};

}  // namespace tarvo::test
