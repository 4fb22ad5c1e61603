// Saves the view as a PNG picture: drawn off-screen, as printing and the
// clipboard copy draw, at the view's size or another one.
#pragma once
#include <QImage>
#include <QSize>

class QWidget;

namespace tk3d {

class TGLView;
class TRailList;
class TTKL3DForm;

// The view as the window shows it in an opaque picture of the given size: at the
// view's size the same picture; at another size the same part of the
// layout in more or fewer pixels (the side that fits, the other shows
// more). Raises what compiling or rendering raised.
QImage RenderViewImage(TRailList& document, const TGLView& view, QSize size, QWidget* progressParent);

// The command (Ctrl+S): asks for the size and the file, then saves.
void SaveViewAsPng(TTKL3DForm& form);

}  // namespace tk3d
