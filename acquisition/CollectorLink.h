#pragma once
// The collector link: the identification exchange on an open channel, the
// connection check with its search over the ports, and the link's messages
// (its commands are in Protocol.h). Front ends reach it through the view's
// facade or drive it themselves; it needs neither a view nor a form.
#include <functional>
#include <string>

#include "acquisition/Protocol.h"

namespace tarvo {

class CCommPort;
class IClock;

// The first and last port numbers the search tries.
constexpr int kFirstSearchPort = 1;
constexpr int kLastSearchPort = 29;

class CCollectorLink {
public:
    CCollectorLink(CCommPort& port, IClock& clock) : m_port(port), m_clock(clock) {}

    // "H\r", discard, "R1B\r" on the open channel: true when the answer is
    // exactly "R81\r".
    bool Identify();

    // Where a connection check ended.
    struct Connection {
        bool connected = false;
        // The port the search found when the given one did not answer (the
        // one to remember); 0 when the given port answered or none did.
        int searchedPort = 0;
        // The ports of the search that opened but did not answer ("COM3,
        // COM7"), so that a failure can say where it looked.
        std::string silentPorts;
    };
    // Opens `port` and checks the collector; when it does not answer and
    // `searchOthers` is set, tries every port of the search in turn, telling
    // `trying` (when given) each port before it is tried. Connected: the
    // channel is open and ready for "S\r". Not connected: the channel is left
    // for the caller to close once it has reported (the port that was
    // denied, if any, is still known).
    Connection Connect(int port, const std::function<void(int)>& trying = {}, bool searchOthers = true);

private:
    void WaitForQuietLine();
    void WaitForIdentifyAnswer();

    CCommPort& m_port;
    IClock& m_clock;
};

// A message text for the form's message box: carriage returns become line
// breaks.
std::string MessageLines(const std::string& text);

}  // namespace tarvo
