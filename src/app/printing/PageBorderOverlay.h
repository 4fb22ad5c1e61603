// The page borders over the main view: how a printout at the zoom's 1:N
// would tile the layout, with the page numbers of the printout. Drawn on
// top of each frame by a transparent child of the view; only the pages that
// reach into the view are drawn.
#pragma once
#include <QWidget>
#include <functional>
#include <vector>

#include "printing/PageBorders.h"

namespace tk3d {

class TGLView;

class TPageBorderOverlay : public QWidget {
    Q_OBJECT
public:
    // shown: whether borders are wanted (the toggle is down and a document
    // is open).
    TPageBorderOverlay(TGLView* view, std::function<bool()> shown);

    struct TBorders {
        const char* Problem = nullptr;   // one of the page arithmetic's warnings
        std::vector<TPageBorder> Pages;  // widget pixels
    };
    // What the next paint draws.
    TBorders Borders() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void ReportOnce(const char* problem);

    TGLView* fView;
    std::function<bool()> fShown;
    // The warning shown last; it is shown again only after it went away.
    const char* fReported = nullptr;
};

}  // namespace tk3d
