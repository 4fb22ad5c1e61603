#include "printing/PrintRun.h"

#include <algorithm>

namespace tk3d {

void ForEachPrintedPage(const TPrintRun& run,
                        const std::function<bool(int64_t page, int32_t times)>& render) {
    const int32_t copies = std::max(run.Copies, 1);
    // Uncollated copies of a page are one rendering put out several times.
    const int32_t outer = run.Collate ? copies : 1;
    const int32_t inner = run.Collate ? 1 : copies;
    if (run.FirstPage > run.LastPage) return;
    for (int32_t copy = 0; copy < outer; ++copy)
        // Counted so that a range ending at the largest page number ends.
        for (int64_t page = run.FirstPage;; ++page) {
            if (!render(page, inner)) return;
            if (page == run.LastPage) break;
        }
}

}  // namespace tk3d
