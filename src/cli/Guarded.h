// Runs the work of a command: an error of the system ends it with its
// message on stderr and exit code 1.
#pragma once
#include <exception>
#include <iostream>

namespace tk3d::cli {

template <class TWork>
int RunGuarded(TWork&& work) {
    try {
        return work();
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
}

}  // namespace tk3d::cli
