#include "MemoryPhases.h"

#include <malloc.h>

#include <algorithm>
#include <fstream>
#include <string>

namespace tk3d::bench {

namespace {

// A field of /proc/self/status in kB, as megabytes; 0 where there is none.
double StatusMb(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, field.size() + 1, field + ":") == 0) return std::stod(line.substr(field.size() + 1)) / 1e3;
    return 0;
}

// Starts the next phase's high-water mark at the current resident size.
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

}  // namespace

TMemoryPhases::TMemoryPhases(std::ostream& out) : fOut(out) { ResetPeak(); }

void TMemoryPhases::End(const char* phase) {
    const struct mallinfo2 m = mallinfo2();
    const double mb = 1e6;
    fPeakBytes = std::max(fPeakBytes, int64_t(StatusMb("VmHWM") * mb));
    fOut << "memory after " << phase << ": RSS " << StatusMb("VmRSS") << " MB, phase peak " << StatusMb("VmHWM")
         << " MB, malloc in use " << double(m.uordblks + m.hblkhd) / mb << " MB (mapped " << double(m.hblkhd) / mb
         << "), free held " << double(m.fordblks) / mb << " MB\n";
    ResetPeak();
}

}  // namespace tk3d::bench
