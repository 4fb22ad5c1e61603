// tk3d-bench: generates four layouts (S 500, M 5,000 and L 50,000 pieces of
// sectional track, F 50,000 pieces of which 35 % are flex tracks and
// transition curves) and, on request, an article-heavy one (A: 5,000 pieces
// and 20,000 articles with 3D models of 20 to 50 primitives) and a very
// large one (XL: 200,000 pieces of sectional track), and reports
// for each the time to read its bytes, to load it, to compile its scene, to
// draw frames off-screen, the scene's size and the peak memory. Run by hand,
// never by CI:
//
//   tk3d-bench [--json] [--only S,M,L,F,A,XL] [--frames N] [--cache DIR] [--reuse]
//              [--no-sharing]
//   tk3d-bench --picture FILE.tkl OUT.png [--coarse]
//
// --picture writes the rotated view that the frame times measure, with
// --coarse as drawn while the view moves.
//
// --no-sharing records identical quadrics and meshes once per use instead
// of once per scene, to measure what sharing them saves.
//
// Every layout is measured in a fresh process of this program, so that its
// peak memory is its own; that process tells on stderr where the memory
// goes, phase by phase, and what the scene's arrays take. The files are written into the cache folder
// (default bench/cache of the source tree); --reuse takes them from there
// when they exist.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Extras.h"
#include "Measure.h"
#include "RandomLayout.h"
#include "Report.h"
#include "obj3d/SharedShapes.h"
#include "platform/AllocatorTuning.h"

namespace {

using namespace tk3d::bench;
namespace fs = std::filesystem;

struct TSize {
    const char* Name;
    int32_t Pieces;
    double Flex = 0;  // share of flex pieces
    int32_t Articles = 0;
};
constexpr TSize kSizes[] = {{"S", 500}, {"M", 5000}, {"L", 50000}, {"F", 50000, 0.35}, {"A", 5000, 0, 20000},
                         {"XL", 200000}};

struct TOptions {
    bool Json = false;
    std::string Only = "S,M,L,F";
    int Frames = 50;
    fs::path Cache = TK3D_BENCH_CACHE;
    bool Reuse = false;
    bool Sharing = true;
};

std::string ShellQuote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

fs::path LayoutFile(const TOptions& o, const TSize& size) {
    const fs::path path = o.Cache / (std::string(size.Name) + "-" + std::to_string(size.Pieces) +
                                     (size.Articles ? "-" + std::to_string(size.Articles) : "") + ".tkl");
    if (o.Reuse && fs::exists(path)) return path;
    tk3d::gen::TRandomLayoutParams params;
    params.Pieces = size.Pieces;
    params.Flex = size.Flex;
    params.Articles = size.Articles;
    const std::vector<uint8_t> bytes = tk3d::gen::RandomLayoutFile(params);
    fs::create_directories(o.Cache);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
    return path;
}

// Runs `tk3d-bench --measure FILE FRAMES [--no-sharing]` and reads its line
// of numbers.
TMeasures MeasureInChild(const fs::path& file, int frames, bool sharing) {
    const std::string cmd = ShellQuote(fs::read_symlink("/proc/self/exe").string()) + " --measure " +
                            ShellQuote(file.string()) + " " + std::to_string(frames) +
                            (sharing ? "" : " --no-sharing");
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
    if (!pipe) throw std::runtime_error("cannot start " + cmd);
    std::string line;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe.get())) line += buffer;
    TMeasures m;
    if (!ParseMeasures(line, m)) throw std::runtime_error("measuring " + file.string() + " failed");
    return m;
}

// Whether the comma-separated list names this layout ("L" is not in "XL").
bool Selected(const std::string& only, std::string_view name) {
    size_t start = 0;
    while (start <= only.size()) {
        const size_t comma = std::min(only.find(',', start), only.size());
        if (std::string_view(only).substr(start, comma - start) == name) return true;
        start = comma + 1;
    }
    return false;
}

int Usage(const std::string& problem) {
    std::cerr << "tk3d-bench: " << problem
              << "\nUsage: tk3d-bench [--json] [--only S,M,L,F,A,XL] [--frames N] [--cache DIR] [--reuse]"
                 " [--no-sharing]\n"
                 "       tk3d-bench --picture FILE.tkl OUT.png [--coarse]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // Measured as the viewer runs.
    tk3d::TuneAllocatorForDocuments();
    try {
        if ((argc == 4 || argc == 5) && std::string_view(argv[1]) == "--measure") {
            if (argc == 5 && std::string_view(argv[4]) == "--no-sharing") tk3d::SetShapeSharing(false);
            std::cout << FormatMeasures(MeasureLayout(argv[2], std::max(1, std::atoi(argv[3])))) << '\n';
            return 0;
        }
        if ((argc == 4 || argc == 5) && std::string_view(argv[1]) == "--picture") {
            const bool coarse = argc == 5 && std::string_view(argv[4]) == "--coarse";
            if (argc == 5 && !coarse) return Usage("unknown option " + std::string(argv[4]));
            tk3d::bench::WritePicture(argv[2], argv[3], coarse);
            return 0;
        }
        TOptions o;
        for (int i = 1; i < argc; ++i) {
            const std::string_view a = argv[i];
            const bool hasValue = i + 1 < argc;
            if (a == "--json") {
                o.Json = true;
            } else if (a == "--reuse") {
                o.Reuse = true;
            } else if (a == "--no-sharing") {
                o.Sharing = false;
            } else if (a == "--only" && hasValue) {
                o.Only = argv[++i];
            } else if (a == "--frames" && hasValue) {
                o.Frames = std::atoi(argv[++i]);
                if (o.Frames < 1) return Usage("--frames needs a number above 0");
            } else if (a == "--cache" && hasValue) {
                o.Cache = argv[++i];
            } else {
                return Usage("unknown option " + std::string(a));
            }
        }
        std::vector<TLayoutResult> results;
        for (const TSize& size : kSizes) {
            if (!Selected(o.Only, size.Name)) continue;
            const fs::path file = LayoutFile(o, size);
            results.push_back({size.Name, MeasureInChild(file, o.Frames, o.Sharing)});
            if (!o.Json) std::cerr << size.Name << " done\n";
        }
        if (o.Json)
            PrintJson(std::cout, results);
        else
            PrintTable(std::cout, results);
        if (!o.Json) PrintExtras(std::cout, o.Cache, o.Frames);
    } catch (const std::exception& e) {
        std::cerr << "tk3d-bench: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
