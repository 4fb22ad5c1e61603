// Keeps a frame's draws from running far ahead of the rasteriser on
// software GL. Mesa's software rasterisers sort the triangles of the draws
// into tiles while their threads fill the tiles of earlier draws; a frame
// of a large layout issued at once left 150 MB of sorted triangles waiting
// (half the memory of its scene). Waiting after each batch until the batch
// before it is drawn keeps two batches in flight, and frames were no slower:
// the sorting had been taking processors from the filling.
#pragma once
#include <cstdint>

namespace tk3d {

class TDrawPacing {
public:
    // Needs the context current that draws. Paces only on Mesa's software
    // rasterisers of a desktop context (a browser's GL may not wait).
    TDrawPacing();
    ~TDrawPacing();
    TDrawPacing(const TDrawPacing&) = delete;
    TDrawPacing& operator=(const TDrawPacing&) = delete;

    // After a batch's draws: waits until the batch before it is drawn.
    void AfterBatch();
    // At the end of a frame: forgets the batch still in flight.
    void EndFrame();
    bool Enabled() const { return fEnabled; }

private:
    bool fEnabled = false;
    void* fPrevious = nullptr;  // the fence after the last batch, a GLsync
};

}  // namespace tk3d
