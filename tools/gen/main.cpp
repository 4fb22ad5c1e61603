// tk3d-gen: writes layout files, the demo layout or generated ones of any
// size, for the tests, the benchmark and trying the viewer.
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <string_view>

#include "Baseboards.h"
#include "DemoLayout.h"
#include "GenArguments.h"
#include "PictureLayout.h"
#include "RandomLayout.h"

// Help is looked for before parsing, so --help or -h anywhere prints the usage and exits 0 even
// when other arguments would be rejected.
int main(int argc, char** argv) {
    using namespace tk3d::gen;
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "--help" || std::string_view(argv[i]) == "-h") {
            std::cout << kGenUsage;
            return 0;
        }
    TGenArguments args;
    // The parser is given the arguments without the program name and returns an empty string on
    // success; any other text is the message, printed with the usage under exit code 2.
    if (const std::string problem = ParseGenArguments(argc - 1, argv + 1, args); !problem.empty()) {
        std::cerr << "tk3d-gen: " << problem << '\n' << kGenUsage;
        return 2;
    }
    try {
        std::vector<uint8_t> bytes;
        if (args.Command == TGenArguments::TCommand::Demo)
            bytes = DemoLayoutFile();
        else if (args.Command == TGenArguments::TCommand::Pictures)
            bytes = PicturesLayoutFile();
        else if (args.Command == TGenArguments::TCommand::Terrain)
            bytes = TerrainLayoutFile(args.TerrainPoints, args.TerrainGrid, args.Random.Seed);
        else
            bytes = RandomLayoutFile(args.Random);
        std::ofstream out(args.Output, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        out.close();
        // The stream's state is checked only after close, so a failure to open, write or flush the
        // file ends here with exit code 1.
        if (!out) {
            std::cerr << "tk3d-gen: cannot write " << args.Output << '\n';
            return 1;
        }
    } catch (const std::exception& e) {
        std::cerr << "tk3d-gen: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
