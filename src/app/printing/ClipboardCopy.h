// The copy of the view to the clipboard: the fitted view of the whole layout
// at printer resolution, in the size a printed page would get. When the
// graphics memory does not suffice, the view's picture on the screen is
// copied instead.
#pragma once
#include <QImage>

#include "shell/GLView.h"

namespace tk3d {

class TRailList;

// The picture the copy puts on the clipboard; null without a printer.
// Raises what rendering raised.
QImage RenderClipboardImage(TRailList& document, const TGLView::TViewState& state);

// The toolbar command. Does nothing without a printer.
void CopyViewToClipboard(TRailList& document, TGLView& view);

}  // namespace tk3d
