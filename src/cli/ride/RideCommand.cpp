// tk3d-cli ride FILE --track N: a cab ride along the track from the piece
// of that object number, as a numbered PNG sequence in a folder, or with
// --path as the eye positions of its frames in JSON.
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "Commands.h"
#include "Guarded.h"
#include "Json.h"
#include "LayoutArgument.h"
#include "NumberArguments.h"
#include "RideOptions.h"
#include "layoutfile/Errors.h"
#include "layoutfile/LoadLayout.h"
#include "layoutfile/RailList.h"
#include "tracks/Schiene.h"
#include "walk/ModelScale.h"

namespace tk3d::cli {
namespace {

// Kept in one string for Usage.
constexpr std::string_view kUsage =
    "Usage: tk3d-cli ride FILE.tkl --track N [--speed KMH] [--fps F] [--seconds S] [--scale H0|1:N]\n"
    "                     [--reverse] [--size WxH] (-o DIR | --path)\n";

int Usage(const std::string& problem) {
    if (!problem.empty()) std::cerr << "ride: " << problem << '\n';
    std::cerr << kUsage;
    return 2;
}

// Both bounds are inclusive, so --speed 0 is a ride that stands still.
bool ParseInRange(std::string_view s, double& out, double low, double high) {
    return ParseNumber(s, out) && out >= low && out <= high;
}

// Empty when the arguments are sound, else what is wrong with them.
std::string ParseArguments(int argc, char** argv, TRideOptions& o) {
    // Track's default 0 could be a real object number, so this flag records whether --track was
    // given.
    bool track = false;
    for (int i = 0; i < argc; ++i) {
        const std::string_view a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "-o" || a == "--output") {
            if (!hasValue) return "-o needs a folder";
            o.Output = argv[++i];
        } else if (a == "--size") {
            // The pixel limit is the square of the side limit, computed in 64 bits, so only the
            // side limit can be hit.
            if (!hasValue || !ParseImageSize(argv[++i], o.Width, o.Height, kMaxRideSide, int64_t(kMaxRideSide) * kMaxRideSide))
                return "--size needs WxH, each side 1 to 4096";
        } else if (a == "--track") {
            if (!hasValue || !ParseNumber(std::string_view(argv[++i]), o.Track)) return "--track needs an object number";
            track = true;
        } else if (a == "--speed") {
            if (!hasValue || !ParseInRange(argv[++i], o.Speed, 0, kMaxRideSpeed))
                return "--speed needs km/h from 0 to " + std::to_string(int(kMaxRideSpeed));
        } else if (a == "--fps") {
            if (!hasValue || !ParseInRange(argv[++i], o.Fps, 1, kMaxRideFps)) return "--fps needs 1 to 120 frames a second";
        } else if (a == "--seconds") {
            if (!hasValue || !ParseInRange(argv[++i], o.Seconds, 0, kMaxRideSeconds))
                return "--seconds needs 0 to 3600 seconds";
        } else if (a == "--scale") {
            if (!hasValue || !(o.Scale = ParseScale(argv[++i])))
                return "--scale needs Z, N, TT, H0, S, O, G or 1:N (N from 1 to 1000)";
        } else if (a == "--reverse") {
            o.Reverse = true;
        } else if (a == "--path") {
            o.PathOnly = true;
        } else if (std::string problem = TakeLayoutArgument(a, o.Input); !problem.empty()) {
            return problem;
        }
    }
    if (o.Input.empty()) return "no layout file";
    if (!track) return "no track (--track N)";
    if (o.Output.empty() && !o.PathOnly) return "no output folder (-o DIR) or --path";
    // The frame count is worked out as ForEachRideFrame does: 25 fps for 10 s gives 251 frames,
    // while 120 fps for 3600 s gives 432001 and is refused.
    if (int64_t(o.Fps * o.Seconds) + 1 > kMaxRideFrames) return "at most 100000 frames (--fps times --seconds)";
    return {};
}

void WritePoint(TJsonWriter& json, std::string_view key, const TDPoint& p) {
    json.Key(key).BeginArray().Value(p.X).Value(p.Y).Value(p.Z).EndArray();
}

// Writes the settings, then one object per frame read after ForEachRideFrame has moved the cab,
// then whether the cab stands at the end of its route.
void WritePathJson(std::ostream& out, const TRideOptions& o, TCabRide& cab) {
    TJsonWriter json(out);
    json.BeginObject();
    json.Field("file", o.Input);
    json.Field("track", o.Track);
    json.Field("scale", cab.Scale());
    json.Field("speed", cab.Speed());
    json.Field("fps", o.Fps);
    json.Key("frames").BeginArray();
    ForEachRideFrame(o, cab, [&](int64_t frame) {
        const TCabView view = cab.View();
        json.BeginObject();
        json.Field("frame", frame);
        json.Field("distance", cab.Position());
        WritePoint(json, "eye", view.Eye);
        WritePoint(json, "look", view.Look);
        json.EndObject();
    });
    json.EndArray();
    json.Field("end", cab.AtEnd());
    json.EndObject();
    out << '\n';
}

}  // namespace

// Frame 0 shows the start; each later frame first moves the cab by 1/Fps seconds. Fps 25 for 2 s
// gives 51 frames and 50 steps of 0.04 s; --seconds 0 gives the single starting frame. Fps is at
// least 1 after parsing, so the step is never a division by zero.
void ForEachRideFrame(const TRideOptions& o, TCabRide& cab, const std::function<void(int64_t)>& frame) {
    const int64_t count = int64_t(o.Fps * o.Seconds) + 1;
    for (int64_t i = 0; i < count; ++i) {
        if (i > 0) cab.Advance(1 / o.Fps);
        frame(i);
    }
}

TCabRide RideOf(const TRailList& document, const TRideOptions& o) {
    // An object number that belongs to no piece, or to something that is not a TSchiene, gives
    // null here.
    const auto* piece = dynamic_cast<const TSchiene*>(document.FindByNumber(o.Track));
    if (!piece) throw ETk3dError("ride: no track piece has the object number " + std::to_string(o.Track));
    // A piece with no states, or with an empty list of them, has nothing to follow.
    if (!piece->fStates || piece->fStates->Count() == 0)
        throw ETk3dError("ride: track piece " + std::to_string(o.Track) + " has no route to ride");
    // --scale first, then the scale the layout's gauge tells, then 87.
    const double ratio = o.Scale.value_or(ScaleForGauge(LayoutGauge(document).value_or(0)).value_or(87));
    TCabRide cab(*piece, ratio, o.Reverse);
    cab.SetSpeed(o.Speed);
    return cab;
}

int RunRide(int argc, char** argv) {
    TRideOptions o;
    if (const std::string problem = ParseArguments(argc, argv, o); !problem.empty()) return Usage(problem);
#ifdef TK3D_CLI_RENDER
    // Frames need the renderer, which only TK3D_CLI_RENDER builds contain; the path needs only the
    // loaded layout.
    if (!o.PathOnly) return RunRideFrames(o);
#else
    if (!o.PathOnly) return Usage("this build draws no frames: use --path");
#endif
    return RunGuarded([&] {
        const std::unique_ptr<TRailList> doc = LoadLayout(o.Input);
        TCabRide cab = RideOf(*doc, o);
        // Built completely before printing, so a failure leaves stdout empty.
        std::ostringstream out;
        WritePathJson(out, o, cab);
        std::cout << out.str();
        // A failed write to stdout gives exit code 1.
        return std::cout.good() ? 0 : 1;
    });
}

}  // namespace tk3d::cli
