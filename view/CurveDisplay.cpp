#include "view/TarvoView.h"

namespace tarvo {

void CTarvoView::CaptureGraphLayout() {
    m_rcGraph = Form().ControlRect(1059);
    m_rcGraph.top += 8;
}

void CTarvoView::OnDraw(IDrawContext&) {}
void CTarvoView::DrawCurves(IDrawContext&, int, int, int, int) {}
void CTarvoView::OnLButtonDown(int, Point) {}
void CTarvoView::DrawTimeScaleCaption(IDrawContext&) {}

}  // namespace tarvo
