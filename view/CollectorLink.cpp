// The facade's names over the collector link; the acquisition session does
// the work and tells the view (its front end) which port to remember and
// what to show.
#include "view/TarvoView.h"

namespace tarvo {

bool CTarvoView::IdentifyCollector() {
    return m_session.IdentifyCollector();
}

bool CTarvoView::ConnectCollector(int port) {
    return m_session.ConnectCollector(port);
}

}  // namespace tarvo
