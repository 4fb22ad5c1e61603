// What the layout benchmark measures of one layout file, in this process.
#pragma once
#include <cstdint>
#include <string>

#include "SceneRenderer.h"
#include "obj3d/ViewSetup.h"

namespace tk3d {
class TRailList;
}

namespace tk3d::bench {

struct TMeasures {
    int64_t FileBytes = 0;
    double ReadSeconds = 0;     // reading the file's bytes, nothing else
    double LoadSeconds = 0;     // header, settings and document, completed
    double CompileSeconds = 0;  // bounds, recording and flattening into batches
    // The processor time (user and system) of the same: on a busy machine
    // the wall-clock times above include waiting for a processor.
    double LoadCpuSeconds = 0;
    double CompileCpuSeconds = 0;
    double UploadSeconds = 0;  // into vertex buffers
    double FrameOverviewSeconds = 0;
    double FrameRotatedSeconds = 0;
    // Standing at eye height at the layout's centre, looking along its
    // longer side, in perspective.
    double FrameWalkSeconds = 0;
    // The rotated view as drawn while the user moves it: at the first
    // coarse level within the view's frame budget (or the coarsest).
    double FrameCoarseSeconds = 0;
    int32_t CoarseLevel = 0;
    int64_t Vertices = 0;
    int64_t VertexBytes = 0;  // vertex and index memory of the compiled scene
    int64_t Batches = 0;
    int64_t OpenPeakRssBytes = 0;  // after load and compile, before GL exists
    int64_t PeakRssBytes = 0;      // the whole run, GL driver included
    int32_t Pieces = 0;            // objects in the document
    bool Truncated = false;        // the scene reached its size limit: the rest is not drawn
};

// Read and load are the median of a few runs, compile of three, each frame
// time the median of `frames` frames of 1600 x 1200 off-screen. Raises the
// reader's errors.
TMeasures MeasureLayout(const std::string& path, int frames);

// The layout's overview at 1600 x 1200 off-screen, turned by rotX and rotZ.
TFrameSetup Frame(const TSceneExtent& extent, double rotX, double rotZ);

// The walk's frame of the layout at 1600 x 1200: a person standing at the
// middle of it, facing along its longer side, at the scale its gauge tells.
TFrameSetup WalkFrame(TRailList& document, const TSceneExtent& extent, const TBox3& sceneBox);

// The middle value (of an odd count; the upper middle of an even one).
double Median(std::vector<double> v);

// Writes the measured rotated view of the layout as a PNG, drawn as a
// still frame or as the coarse frame of a moving view.
void WritePicture(const std::string& path, const std::string& png, bool coarse);

// One line of numbers, for the parent process to read back.
std::string FormatMeasures(const TMeasures& m);
bool ParseMeasures(const std::string& line, TMeasures& m);

}  // namespace tk3d::bench
