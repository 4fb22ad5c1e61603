/*
 * Scans a list's calls once, following called lists, and caches whether the list is instanceable
 * and how deep it pushes the matrix and attribute stacks. Counters track the current depth and
 * keep the maxima. Any of these clears ok and ends the scan: a pop at depth zero, a texture, text
 * or object-mark call, a call to a list that is out of range or not instanceable, or nesting at
 * the limit. Results are keyed by the list's address and are never removed.
 */
#include "obj3d/ListFacts.h"

#include <algorithm>

namespace tk3d {

namespace {

// Nesting a compiler follows; deeper lists are not looked into.
constexpr int kMaxNesting = 64;

}  // namespace

const TListFacts& TListFactsCache::Of(const TGLList& list, int nesting) {
    if (auto it = fFacts.find(&list); it != fFacts.end()) return it->second;
    TListFacts facts;
    bool ok = nesting < kMaxNesting, inBegin = false;
    uint32_t matrix = 0, attrib = 0;
    for (const TGLCall& c : list.Calls()) {
        if (!ok) break;
        // Inside Begin/End, GL ignores everything but per-vertex calls.
        switch (c.Op) {
            case TGLOp::Begin:
                // Only modes up to GL::POLYGON open a Begin, and a second Begin inside one changes
                // nothing.
                if (!inBegin && c.A <= GL::POLYGON) inBegin = true;
                break;
            case TGLOp::End:
                inBegin = false;
                break;
            case TGLOp::PushMatrix:
                if (!inBegin) facts.MatrixDepth = std::max(facts.MatrixDepth, ++matrix);
                break;
            case TGLOp::PopMatrix:
                // A pop with the counter at 0 compares false, which ends the scan.
                if (!inBegin) ok = matrix-- > 0;
                break;
            case TGLOp::PushAttrib:
                if (!inBegin) facts.AttribDepth = std::max(facts.AttribDepth, ++attrib);
                break;
            case TGLOp::PopAttrib:
                if (!inBegin) ok = attrib-- > 0;
                break;
            case TGLOp::CallList: {
                // The index is checked against the list's own table of called lists.
                if (inBegin || c.A >= list.Lists().size()) {
                    ok = false;
                    break;
                }
                const TListFacts& inner = Of(*list.Lists()[c.A], nesting + 1);
                ok = inner.Instanceable;
                // Inner depths add to the current one: called at matrix depth 2, an inner depth of
                // 3 reaches 5.
                facts.MatrixDepth = std::max(facts.MatrixDepth, matrix + inner.MatrixDepth);
                facts.AttribDepth = std::max(facts.AttribDepth, attrib + inner.AttribDepth);
                break;
            }
            case TGLOp::BindTexture:
            case TGLOp::TexImage:
            case TGLOp::TexParameter:
            case TGLOp::DeleteTexture:
            case TGLOp::RasterText:
            case TGLOp::ObjectBegin:
            case TGLOp::ObjectEnd:
                ok = false;
                break;
            default:
                break;
        }
    }
    // Stacks must be balanced at the end: Push, Push, Pop leaves matrix at 1 and fails, even
    // though MatrixDepth is 2.
    facts.Instanceable = ok && !inBegin && matrix == 0 && attrib == 0;
    return fFacts.emplace(&list, facts).first->second;
}

}  // namespace tk3d
