// Strips of 16-bit indices that kStripRestart ends (see TFaceLines): WebGL
// 2 always restarts a primitive at that index, OpenGL ES 3.0 once the fixed
// index is enabled, desktop OpenGL once it is set.
#pragma once

namespace tk3d {

// Restarts strips at kStripRestart while it lives.
class TStripRestart {
public:
    TStripRestart();
    ~TStripRestart();
    TStripRestart(const TStripRestart&) = delete;
    TStripRestart& operator=(const TStripRestart&) = delete;
};

}  // namespace tk3d
