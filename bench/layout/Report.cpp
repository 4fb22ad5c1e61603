/*
 * Prints the measures of each layout as a fixed-width table with a legend and as one JSON object,
 * both built through Line, which sizes its string to whatever snprintf produces. Sizes are shown
 * as decimal megabytes (10^6 bytes) and times as milliseconds in the table, but as bytes and
 * seconds in the JSON.
 */
#include "Report.h"

#include <algorithm>
#include <cstdio>

namespace tk3d::bench {

namespace {

// Decimal megabytes, unlike the 2^20-byte megabytes printed by the extras.
double Mb(int64_t bytes) { return double(bytes) / 1e6; }
double Ms(double seconds) { return seconds * 1000; }
// 0 when the time is not positive; otherwise e.g. 50,000,000 bytes read in 0.5 s give 100 MB/s.
double Throughput(int64_t bytes, double seconds) { return seconds > 0 ? Mb(bytes) / seconds : 0; }

// The formatted text, however long (a fixed buffer cut the JSON short).
std::string Line(const char* format, auto... values) {
    // With a null buffer snprintf returns only the length it needs; a negative result, for an
    // encoding error, is clamped to 0 and gives an empty string.
    std::string text(size_t(std::max(std::snprintf(nullptr, 0, format, values...), 0)), '\0');
    // The size passed is one more than the text to count the terminating null that snprintf
    // writes.
    std::snprintf(text.data(), text.size() + 1, format, values...);
    return text;
}

}  // namespace

void PrintTable(std::ostream& out, const std::vector<TLayoutResult>& results) {
    // The header widths match those of the row format below, so the columns line up.
    out << Line("%-3s %7s %8s | %8s %9s | %8s %9s | %8s %8s %8s | %8s | %8s %8s %8s %8s | %10s %8s %7s | %8s %8s\n",
                "", "pieces", "file MB", "read ms", "read MB/s", "load ms", "load MB/s", "compile", "open ms",
                "open cpu", "upload", "frame ov", "frame rot", "walk", "coarse", "vertices", "vert MB", "batches",
                "RSS open", "RSS peak");
    for (const TLayoutResult& r : results) {
        const TMeasures& m = r.Measures;
        // The coarse column shows the time and the level together, e.g. "  32.4/2"; both RSS
        // columns end in M, and a truncated scene adds a note at the end of its row.
        out << Line(
            "%-3s %7d %8.2f | %8.2f %9.0f | %8.1f %9.1f | %8.1f %8.1f %8.1f | %8.1f | %8.2f %8.2f %8.2f %6.1f/%d | "
            "%10lld %8.1f %7lld | %7.0fM %7.0fM%s\n",
            r.Name.c_str(), m.Pieces, Mb(m.FileBytes), Ms(m.ReadSeconds),
            Throughput(m.FileBytes, m.ReadSeconds), Ms(m.LoadSeconds), Throughput(m.FileBytes, m.LoadSeconds),
            Ms(m.CompileSeconds), Ms(m.LoadSeconds + m.CompileSeconds),
            Ms(m.LoadCpuSeconds + m.CompileCpuSeconds), Ms(m.UploadSeconds), Ms(m.FrameOverviewSeconds),
            Ms(m.FrameRotatedSeconds), Ms(m.FrameWalkSeconds), Ms(m.FrameCoarseSeconds), m.CoarseLevel, (long long)m.Vertices, Mb(m.VertexBytes),
            (long long)m.Batches, Mb(m.OpenPeakRssBytes),
            Mb(m.PeakRssBytes), m.Truncated ? "  TRUNCATED: the scene hit its size limit" : "");
    }
    // The legend explains the columns of the table.
    out << "(times in ms, medians; open = load + compile, open cpu = its processor time; frames 1600x1200 "
           "off-screen, overview and rotated 300,0,20, walk = standing at eye height at the layout's centre looking along its longer side, coarse = rotated as drawn while moving, at the first level of coarseness (1-3) within 50 ms; vert MB = vertex and "
           "index memory of the scene; RSS of one load, compile, upload and the frames as the viewer opens a file: open = peak before GL exists)\n";
}

void PrintJson(std::ostream& out, const std::vector<TLayoutResult>& results) {
    out << "{\"layouts\": [";
    for (size_t i = 0; i < results.size(); ++i) {
        const TMeasures& m = results[i].Measures;
        // The first layout is preceded by a newline and each later one by a comma and a newline,
        // so the array has no trailing comma.
        out << (i ? ",\n  " : "\n  ")
            << Line(
                   "{\"name\": \"%s\", \"pieces\": %d, \"fileBytes\": %lld, \"readSeconds\": %.6f, "
                   "\"loadSeconds\": %.6f, \"compileSeconds\": %.6f, \"frameSeconds\": %.6f, ",
                   results[i].Name.c_str(), m.Pieces, (long long)m.FileBytes, m.ReadSeconds, m.LoadSeconds,
                   m.CompileSeconds, std::max(m.FrameOverviewSeconds, m.FrameRotatedSeconds))
            << Line(
                   "\"vertices\": %lld, \"batches\": %lld, \"openPeakRssBytes\": %lld, \"peakRssBytes\": %lld, "
                   "\"uploadSeconds\": %.6f, "
                   "\"frameOverviewSeconds\": %.6f, \"frameRotatedSeconds\": %.6f, \"loadCpuSeconds\": %.6f, "
                   "\"compileCpuSeconds\": %.6f, \"truncated\": %s, \"vertexBytes\": %lld, "
                   "\"frameCoarseSeconds\": %.6f, \"coarseLevel\": %d, \"frameWalkSeconds\": %.6f}",
                   (long long)m.Vertices, (long long)m.Batches, (long long)m.OpenPeakRssBytes, (long long)m.PeakRssBytes,
                   m.UploadSeconds,
                   m.FrameOverviewSeconds, m.FrameRotatedSeconds, m.LoadCpuSeconds, m.CompileCpuSeconds,
                   m.Truncated ? "true" : "false", (long long)m.VertexBytes, m.FrameCoarseSeconds, m.CoarseLevel,
                   m.FrameWalkSeconds);
    }
    // Closes the array and the object, also when there are no results.
    out << "\n]}\n";
}

}  // namespace tk3d::bench
