/*
 * Parses the tk3d-gen command line into TGenArguments and returns an empty string on success, or
 * else one message naming the first problem. argv[0] must be the command word, not the program
 * name. It selects the command and decides which options the later arguments may use. Options that
 * take a value consume the next argument and parse it strictly, while flag options consume
 * nothing. For a random layout, the parsed settings go through CheckParams last; for the other
 * commands, a missing output file is the only final check.
 */
#include "GenArguments.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace tk3d::gen {

const char* const kGenUsage =
    "Usage:\n"
    "  tk3d-gen demo -o FILE.tkl\n"
    "  tk3d-gen pictures -o FILE.tkl   (a picture of each kind)\n"
    "  tk3d-gen random -o FILE.tkl [--pieces N] [--seed N] [--curves S] [--turnouts S]\n"
    "                  [--crossings S] [--slopes S] [--layers N] [--labels S] [--blocks S]\n"
    "                  [--flex S] [--no-ties] [--no-ballast] [--articles N] [--catenary]\n"
    "                  [--drawings]\n"
    "  tk3d-gen terrain -o FILE.tkl [--points N] [--grid] [--seed N]\n"
    "Shares S lie between 0 and 1; curves, turnouts, crossings and flex (fixed flex,\n"
    "Bezier flex and transition curves) are shares of all pieces (the rest are\n"
    "straights), slopes of the straights, curves and flex, labels of all pieces,\n"
    "blocks of the runs of track. Defaults: 500 pieces, seed 1, curves 0.35,\n"
    "turnouts 0.08, crossings 0.02, flex 0, slopes 0.1, 1 layer, labels 0.2, blocks 0.\n"
    "--articles adds N articles with 3D models of 20 to 50 primitives (default 0).\n"
    "--catenary hangs an overhead line along every run of track; --drawings adds a\n"
    "title with placeholders, dimensions, a ruler and a column of shapes.\n"
    "terrain writes one baseboard with N terrain points (default 10000), scattered\n"
    "at random or on a rectangular grid.\n"
    "The same arguments always write the same bytes.\n";

namespace {

// The number must fill the whole string. "87x", an empty string or a leading space fails because
// of the end check or the error code; for an integer target, "12.5" fails as well.
template <class T>
bool ParseNumber(std::string_view s, T& out) {
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

// Rejects "inf" and "nan", which from_chars accepts for doubles. The 0 to 1 range is not checked
// here.
bool ParseShare(std::string_view s, double& out) { return ParseNumber(s, out) && std::isfinite(out); }

}  // namespace

std::string ParseGenArguments(int argc, char** argv, TGenArguments& out) {
    if (argc < 1) return "no command";
    const std::string_view command = argv[0];
    if (command == "demo")
        out.Command = TGenArguments::TCommand::Demo;
    else if (command == "random")
        out.Command = TGenArguments::TCommand::Random;
    else if (command == "pictures")
        out.Command = TGenArguments::TCommand::Pictures;
    else if (command == "terrain")
        out.Command = TGenArguments::TCommand::Terrain;
    else
        return "unknown command " + std::string(command);

    // `p` refers into out.Random, so terrain's --seed also lands in out.Random.Seed.
    TRandomLayoutParams& p = out.Random;
    const bool random = out.Command == TGenArguments::TCommand::Random;
    const bool terrain = out.Command == TGenArguments::TCommand::Terrain;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        // For a last argument, the value is empty, so it fails to parse and reports that a value
        // is needed.
        const bool hasValue = i + 1 < argc;
        const std::string_view value = hasValue ? argv[i + 1] : "";
        bool ok = true;
        // Accepted for every command. A missing or empty name is an error, and a repeated -o
        // replaces the earlier one.
        if (a == "-o" || a == "--output") {
            out.Output = value;
            ok = hasValue && !value.empty();
        } else if (random && a == "--pieces") {
            ok = ParseNumber(value, p.Pieces);
        } else if (terrain && a == "--points") {
            // The point count must lie between 3 and 20000000.
            ok = ParseNumber(value, out.TerrainPoints) && out.TerrainPoints >= 3 && out.TerrainPoints <= 20000000;
        } else if (terrain && a == "--grid") {
            out.TerrainGrid = true;
            // Flags skip the `++i` below because they take no value.
            continue;
        } else if ((random || terrain) && a == "--seed") {
            ok = ParseNumber(value, p.Seed);
        } else if (random && a == "--layers") {
            ok = ParseNumber(value, p.Layers);
        } else if (random && a == "--curves") {
            ok = ParseShare(value, p.Curves);
        } else if (random && a == "--turnouts") {
            ok = ParseShare(value, p.Turnouts);
        } else if (random && a == "--crossings") {
            ok = ParseShare(value, p.Crossings);
        } else if (random && a == "--slopes") {
            ok = ParseShare(value, p.Slopes);
        } else if (random && a == "--labels") {
            ok = ParseShare(value, p.Labels);
        } else if (random && a == "--blocks") {
            ok = ParseShare(value, p.Blocks);
        } else if (random && a == "--flex") {
            ok = ParseShare(value, p.Flex);
        } else if (random && a == "--articles") {
            ok = ParseNumber(value, p.Articles);
        } else if (random && a == "--no-ties") {
            p.ShowTies = false;
            continue;
        } else if (random && a == "--no-ballast") {
            p.ShowBallast = false;
            continue;
        } else if (random && a == "--catenary") {
            p.Catenary = true;
            continue;
        } else if (random && a == "--drawings") {
            p.Drawings = true;
            continue;
        } else {
            // An option that does not belong to the chosen command also ends up here, for example
            // --pieces given with terrain.
            return "unknown option " + std::string(a);
        }
        if (!ok) return std::string(a) + " needs a " + (a == "-o" ? "file name" : "number");
        // Skips the value that was just consumed.
        ++i;
    }
    // Every command needs an output file.
    if (out.Output.empty()) return "no output file (-o FILE.tkl)";
    // Only the random layout's settings are checked further; the other commands succeed with an
    // empty string.
    return random ? CheckParams(p) : std::string();
}

}  // namespace tk3d::gen
