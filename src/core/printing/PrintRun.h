// The order in which a print job puts out its pages: a range of pages and a
// number of copies, collated (the whole range again for each copy) or not
// (each page as many times as there are copies before the next).
#pragma once
#include <cstdint>
#include <functional>

namespace tk3d {

struct TPrintRun {
    int64_t FirstPage = 1;
    int64_t LastPage = 1;
    int32_t Copies = 1;
    bool Collate = false;
};

// Calls render(page, times) once for each page that must be rendered; the
// caller puts that page out `times` times in a row. Stops early when render
// returns false. Copies below 1 count as 1; an empty range prints nothing.
void ForEachPrintedPage(const TPrintRun& run, const std::function<bool(int64_t page, int32_t times)>& render);

}  // namespace tk3d
