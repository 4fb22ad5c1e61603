// tk3d-cli print FILE -o OUT.pdf: prints the layout as the print command
// would to a PDF printer with the default margins, one PDF page per printed
// page, without a dialog or a display.
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <iostream>
#include <optional>
#include <string>

#include "Commands.h"
#include "EglContext.h"
#include "LabelSwitches.h"
#include "LayoutArgument.h"
#include "NumberArguments.h"
#include "PagedDevicePrint.h"
#include "layoutfile/GlobalState.h"
#include "layoutfile/LoadLayout.h"
#include "layoutfile/RailList.h"
#include "obj3d/Tessellation.h"

namespace tk3d::cli {
namespace {

// The resolution of the PDF printer: fine enough for rails and texts, small
// enough that a page renders in a moment.
constexpr int kPdfDpi = 300;

// Parsed switches for one print run; Zoom and Overlap stay empty when their switch is absent, so
// RunPrint can tell a given value from a default.
struct TPrintOptions {
    std::string Input;
    std::string Output;
    std::optional<int32_t> Zoom;
    QPageSize::PageSizeId Paper = QPageSize::A4;
    QPageLayout::Orientation Orientation = QPageLayout::Portrait;
    std::optional<int32_t> Overlap[2];
    double Rot[3] = {0, 0, 0};
    TLabelSwitches Labels;
};

int Usage(const std::string& problem) {
    if (!problem.empty()) std::cerr << "print: " << problem << '\n';
    std::cerr << "Usage: tk3d-cli print FILE.tkl -o OUT.pdf [--zoom N] [--paper A4|A3|Letter]\n"
                 "                      [--orientation portrait|landscape] [--overlap X,Y] [--rot X,Y,Z]\n"
                 "                      "
              << kLabelSwitchesUsage << '\n';
    return 2;
}

// Walks the arguments once and returns the first problem as text, or an empty string once both the
// layout and -o are known. value is read ahead for every argument, so a switch given last sees an
// empty view and fails its check; each switch that takes a value skips it with ++i. Anything else
// is offered to the label switches, then to TakeLayoutArgument.
std::string ParseArguments(int argc, char** argv, TPrintOptions& o) {
    for (int i = 0; i < argc; ++i) {
        const std::string_view a = argv[i];
        const bool hasValue = i + 1 < argc;
        const std::string_view value = hasValue ? std::string_view(argv[i + 1]) : std::string_view();
        if (a == "-o" || a == "--output") {
            if (!hasValue) return "-o needs a file name";
            o.Output = argv[++i];
        } else if (a == "--zoom") {
            int32_t z = 0;
            if (!hasValue || !ParseZoom(value, z))
                return "--zoom needs a whole number N from 1 to 10000 (scale 1:N)";
            o.Zoom = z;
            ++i;
        } else if (a == "--paper") {
            // A missing value is an empty view here and falls through to the error, like any
            // unknown paper name.
            if (value == "A4")
                o.Paper = QPageSize::A4;
            else if (value == "A3")
                o.Paper = QPageSize::A3;
            else if (value == "Letter")
                o.Paper = QPageSize::Letter;
            else
                return "--paper needs A4, A3 or Letter";
            ++i;
        } else if (a == "--orientation") {
            if (value == "portrait")
                o.Orientation = QPageLayout::Portrait;
            else if (value == "landscape")
                o.Orientation = QPageLayout::Landscape;
            else
                return "--orientation needs portrait or landscape";
            ++i;
        } else if (a == "--overlap") {
            int32_t xy[2] = {0, 0};
            // Both axes are checked and set together: 5,20 is taken, while 5,120 or -1,5 is
            // refused whole.
            if (!hasValue || !ParseList(value, xy) || xy[0] < 0 || xy[0] > 100 || xy[1] < 0 || xy[1] > 100)
                return "--overlap needs X,Y in whole millimetres from 0 to 100";
            o.Overlap[0] = xy[0];
            o.Overlap[1] = xy[1];
            ++i;
        } else if (a == "--rot") {
            if (!hasValue || !ParseAngles(value, o.Rot))
                return "--rot needs three angles X,Y,Z in degrees";
            ++i;
        } else if (o.Labels.Take(a)) {
        } else if (std::string problem = TakeLayoutArgument(a, o.Input); !problem.empty()) {
            return problem;
        }
    }
    if (o.Input.empty()) return "no layout file";
    if (o.Output.empty()) return "no output file (-o OUT.pdf)";
    return {};
}

}  // namespace

int RunPrint(int argc, char** argv) {
    TPrintOptions o;
    // Exit code 2 for bad arguments, 1 for any failure after parsing, 0 otherwise.
    if (const std::string problem = ParseArguments(argc, argv, o); !problem.empty()) return Usage(problem);
    try {
        const std::unique_ptr<TRailList> doc = LoadLayout(o.Input);
        o.Labels.Apply();
        TPrintRequest request;
        request.Scale = o.Zoom.value_or(-1);
        request.RotX = o.Rot[0];
        request.RotY = o.Rot[1];
        request.RotZ = o.Rot[2];
        // --overlap always sets both axes, so both come from the command line or both from
        // GlobalSettings.
        request.OverlapX = o.Overlap[0].value_or(GlobalSettings.OverlapX());
        request.OverlapY = o.Overlap[1].value_or(GlobalSettings.OverlapY());
        std::string glErrors;
        // Captured by reference; glErrors lives in this block as long as request does, so every GL
        // error PrintDocument reports lands in it.
        request.OnGLError = [&](const std::string& m) { glErrors += m + '\n'; };

        // A PDF printer has no unprintable margin: the page margins alone
        // keep the picture off the paper's edge.
        QPdfWriter pdf(QString::fromStdString(o.Output));
        pdf.setResolution(kPdfDpi);
        pdf.setCreator("tk3d");
        pdf.setTitle(QString::fromStdString(o.Input));
        pdf.setPageLayout(QPageLayout(QPageSize(o.Paper), o.Orientation, QMarginsF(0, 0, 0, 0)));

        // The plan is checked before the EGL context is made, so a layout that cannot be printed
        // fails without starting GL.
        const TPrintPlan plan = PlanPrint(*doc, request, DeviceMetrics(pdf));
        if (plan.Problem) {
            std::cerr << "print: " << plan.Problem << '\n';
            return 1;
        }
        // The context is made before PrintDocument and lives until the end of the try block, so it
        // exists for the whole print.
        TEglContext context;
        const int64_t printed = PrintDocument(*doc, request, pdf);
        // Tessellation faults are only reported and leave the exit code alone; GL errors below
        // make it 1, but only after the page count is printed.
        for (const std::string& e : TakeTessellationErrors()) std::cerr << "print: " << e << '\n';
        std::cout << printed << (printed == 1 ? " page\n" : " pages\n");
        if (!glErrors.empty()) {
            std::cerr << glErrors;
            return 1;
        }
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
    return 0;
}

}  // namespace tk3d::cli
