// tk3d-cli: layout files from the command line, for scripting and reports.
#include <cstring>
#include <iostream>

#include "Commands.h"
#include "platform/AllocatorTuning.h"

namespace {

// Lists render, print and thumbnail only in builds with TK3D_CLI_RENDER, and returns 2, the same
// code the commands give for bad arguments.
int Usage() {
    std::cerr << "Usage:\n"
                 "  tk3d-cli info FILE.tkl [--terrain]\n"
                 "  tk3d-cli export FILE.tkl -o OUT.glb|OUT.gltf [--ties] [--landscape|--no-landscape]\n"
                 "  tk3d-cli ride FILE.tkl --track N [--speed KMH] [--fps F] [--seconds S] [--scale N] [--reverse]\n"
                 "               --path\n"
#ifdef TK3D_CLI_RENDER
                 "  tk3d-cli render FILE.tkl -o OUT.png [--size WxH] [--rot X,Y,Z] [--zoom N]\n"
                 "                 [--ties] [--landscape|--no-landscape] [--cross] [--shaded]\n"
                 "  tk3d-cli print FILE.tkl -o OUT.pdf [--zoom N] [--paper A4|A3|Letter]\n"
                 "                [--orientation portrait|landscape] [--overlap X,Y] [--rot X,Y,Z]\n"
                 "  tk3d-cli thumbnail FILE.tkl OUT.png SIZE [--timeout SECONDS]\n"
#endif
        ;
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // Runs before any command is chosen, so every command's layout loading happens after the
    // tuning.
    tk3d::TuneAllocatorForDocuments();
    if (argc < 2) return Usage();
    // Each command gets only the arguments after its name, so its argv[0] is its first own
    // argument and argc may be 0.
    if (std::strcmp(argv[1], "info") == 0) return tk3d::cli::RunInfo(argc - 2, argv + 2);
    if (std::strcmp(argv[1], "export") == 0) return tk3d::cli::RunExport(argc - 2, argv + 2);
    if (std::strcmp(argv[1], "ride") == 0) return tk3d::cli::RunRide(argc - 2, argv + 2);
#ifdef TK3D_CLI_RENDER
    if (std::strcmp(argv[1], "render") == 0) return tk3d::cli::RunRender(argc - 2, argv + 2);
    if (std::strcmp(argv[1], "print") == 0) return tk3d::cli::RunPrint(argc - 2, argv + 2);
    if (std::strcmp(argv[1], "thumbnail") == 0) return tk3d::cli::RunThumbnail(argc - 2, argv + 2);
#endif
    // Reached by an unknown command name, and by render, print or thumbnail in a build without
    // TK3D_CLI_RENDER.
    return Usage();
}
