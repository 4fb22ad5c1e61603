// The argument of a command that is no option: the one layout file.
#pragma once
#include <string>
#include <string_view>

namespace tk3d::cli {

// Takes arg as the layout file; empty when it was taken, else what is wrong
// with it (an unknown option, a second file).
inline std::string TakeLayoutArgument(std::string_view arg, std::string& input) {
    if (!arg.empty() && arg[0] == '-') return "unknown option " + std::string(arg);
    if (!input.empty()) return "only one layout file";
    input = arg;
    return {};
}

}  // namespace tk3d::cli
