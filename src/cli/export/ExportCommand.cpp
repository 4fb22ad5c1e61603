// tk3d-cli export FILE -o OUT.glb|OUT.gltf: the layout as glTF 2.0 for 3D
// programs, object by object under one node per layer, with the layers and
// display switches of the view.
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

#include "Commands.h"
#include "Guarded.h"
#include "LayoutArgument.h"
#include "LayoutGltf.h"
#include "layoutfile/GlobalState.h"
#include "layoutfile/LoadLayout.h"
#include "layoutfile/RailList.h"

namespace tk3d::cli {
namespace {

// Landscape is on unless --no-landscape is given; ties are off unless --ties is given.
struct TExportOptions {
    std::string Input;
    std::string Output;
    bool Ties = false;
    bool Landscape = true;
};

// Prints the problem, if any, and the usage line, then returns 2 for wrong arguments, apart from
// the 1 of a failed export.
int Usage(const std::string& problem) {
    if (!problem.empty()) std::cerr << "export: " << problem << '\n';
    std::cerr
        << "Usage: tk3d-cli export FILE.tkl -o OUT.glb|OUT.gltf [--ties] [--landscape|--no-landscape]\n";
    return 2;
}

// False when tail is longer than s, so substr never starts before the string.
bool EndsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

std::string ParseArguments(int argc, char** argv, TExportOptions& o) {
    // Options may come before or after the file; of --landscape and --no-landscape, the later one
    // wins.
    for (int i = 0; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "-o" || a == "--output") {
            // An -o given as the last argument has no file name after it.
            if (i + 1 >= argc) return "-o needs a file name";
            o.Output = argv[++i];
        } else if (a == "--ties") {
            o.Ties = true;
        } else if (a == "--landscape") {
            o.Landscape = true;
        } else if (a == "--no-landscape") {
            o.Landscape = false;
        } else if (std::string problem = TakeLayoutArgument(a, o.Input); !problem.empty()) {
            return problem;
        }
    }
    if (o.Input.empty()) return "no layout file";
    // Without -o, Output is empty and fails this check too.
    if (!EndsWith(o.Output, ".glb") && !EndsWith(o.Output, ".gltf"))
        return "the output file must end in .glb or .gltf";
    return {};
}

}  // namespace

int RunExport(int argc, char** argv) {
    TExportOptions o;
    if (const std::string problem = ParseArguments(argc, argv, o); !problem.empty()) return Usage(problem);
    return RunGuarded([&] {
        const std::unique_ptr<TRailList> doc = LoadLayout(o.Input);
        // --ties only turns ties on; without it, the setting stays as loading left it.
        if (o.Ties) GlobalSettings.SetShowTies(true);
        const TLayoutGltf gltf =
            BuildLayoutGltf(*doc, std::filesystem::path(o.Input).stem().string(), o.Landscape);
        // Warnings are printed but do not fail the export.
        for (const std::string& w : gltf.Warnings) std::cerr << "export: " << w << '\n';
        const tinygltf::Model& model = gltf.Model;
        tinygltf::TinyGLTF writer;
        const bool binary = EndsWith(o.Output, ".glb");
        // The flags follow the extension: images are always embedded; buffers are embedded only in
        // .glb, while .gltf gets pretty-printed JSON with its buffers in a separate file.
        if (!writer.WriteGltfSceneToFile(&model, o.Output, true, binary, !binary, binary)) {
            std::cerr << "export: cannot write " << o.Output << '\n';
            return 1;
        }
        return 0;
    });
}

}  // namespace tk3d::cli
