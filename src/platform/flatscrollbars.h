// Scroll bars painted with plain fills. A box whose text grows while work runs (the import's
// log) has its scroll bars painted again with every paint of the box; painted in the style's
// gradients, they cost more than the text they scroll. These keep the style's sizes and parts
// (arrows, track, handle), so they look and answer the mouse as before, and are painted in
// the window's own colours with flat fills.
#pragma once

class QAbstractScrollArea;

namespace platform {

// The area's two scroll bars are painted flat from now on.
void paintScrollBarsFlat(QAbstractScrollArea* area);

} // namespace platform
