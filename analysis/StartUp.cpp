/*
 * Gives two view members empty bodies, so calling them changes nothing.
 */
#include "view/TarvoView.h"

namespace tarvo {

void CTarvoView::OnInitialUpdate() {}
void CTarvoView::UpdateData() {}

}  // namespace tarvo
