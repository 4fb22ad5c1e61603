// What the ride command was asked for, and the steps of a ride that its
// outputs share.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "ride/CabRide.h"

namespace tk3d {
class TRailList;
}

namespace tk3d::cli {

constexpr double kMaxRideFps = 120;
constexpr double kMaxRideSeconds = 3600;
constexpr int64_t kMaxRideFrames = 100000;
// Until a layout tells its scale, rides are at 1:87.
constexpr double kDefaultRideScale = 87;

struct TRideOptions {
    std::string Input;
    int32_t Track = 0;
    double Speed = kDefaultRideSpeed;
    double Fps = 25;
    double Seconds = 10;
    double Scale = kDefaultRideScale;
    bool Reverse = false;
    bool PathOnly = false;
};

// The piece of that object number; raises ETk3dError when there is none or
// it has no route.
const TSchiene& RideStart(const TRailList& document, int32_t track);
// Calls frame for every frame of the ride (numbered from 0), the cab moved
// on by a frame's time before each but the first.
void ForEachRideFrame(const TRideOptions& o, TCabRide& cab, const std::function<void(int64_t)>& frame);

}  // namespace tk3d::cli
