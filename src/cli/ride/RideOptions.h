// What the ride command was asked for, and the steps of a ride that its
// two outputs (the frames' PNG files and the path's JSON) share.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "ride/CabRide.h"

namespace tk3d {
class TRailList;
}

namespace tk3d::cli {

constexpr double kMaxRideFps = 120;
constexpr double kMaxRideSeconds = 3600;
constexpr int64_t kMaxRideFrames = 100000;
constexpr int32_t kMaxRideSide = 4096;

struct TRideOptions {
    std::string Input;
    std::string Output;  // the folder of the frames
    int32_t Width = 800;
    int32_t Height = 600;
    int32_t Track = 0;
    double Speed = kDefaultRideSpeed;
    double Fps = 25;
    double Seconds = 10;
    // N of 1:N; none: the one the track's gauge tells, else H0.
    std::optional<double> Scale;
    bool Reverse = false;
    bool PathOnly = false;
};

// The cab at the start of the route of the piece of that object number;
// raises ETk3dError when there is none or it has no route.
TCabRide RideOf(const TRailList& document, const TRideOptions& o);
// Calls frame for every frame of the ride (numbered from 0), the cab moved
// on by a frame's time before each but the first.
void ForEachRideFrame(const TRideOptions& o, TCabRide& cab, const std::function<void(int64_t)>& frame);
// Writes the frames as DIR/frame-00000.png ...; the exit code.
int RunRideFrames(const TRideOptions& o);

}  // namespace tk3d::cli
