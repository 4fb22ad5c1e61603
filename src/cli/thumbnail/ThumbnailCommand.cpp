// tk3d-cli thumbnail FILE OUT.png SIZE: a square overview of the layout with
// a transparent background, for file managers (freedesktop thumbnailer).
// A file manager runs it on every layout a folder holds, so a file that
// cannot be read must fail fast and leave nothing behind: a time limit ends
// the process, and the image appears under its name only when complete.
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QImage>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>
#include <utility>

#include "Commands.h"
#include "DocumentImage.h"
#include "Guarded.h"
#include "NumberArguments.h"
#include "QtImage.h"
#include "layoutfile/GlobalState.h"
#include "layoutfile/RailList.h"

namespace tk3d::cli {
namespace {

constexpr int32_t kMaxThumbnail = 1024;  // the largest size freedesktop names
constexpr int32_t kDefaultSeconds = 10;
constexpr int32_t kMaxSeconds = 3600;

// The partial image being written, removed when the time limit strikes.
char gPartial[4096];

void OnTimeLimit(int) {
    if (gPartial[0]) unlink(gPartial);
    static const char message[] = "thumbnail: time limit reached\n";
    [[maybe_unused]] const ssize_t n = write(STDERR_FILENO, message, sizeof message - 1);
    _exit(1);
}

int Usage(const std::string& problem) {
    if (!problem.empty()) std::cerr << "thumbnail: " << problem << '\n';
    std::cerr << "Usage: tk3d-cli thumbnail FILE.tkl OUT.png SIZE [--timeout SECONDS]\n";
    return 2;
}

bool ParseInt(std::string_view s, int32_t& out, int32_t lo, int32_t hi) {
    return ParseNumber(s, out) && out >= lo && out <= hi;
}

// Writes the image beside OUT under a temporary name and renames it, so
// that OUT never holds half an image.
bool SaveComplete(const QImage& image, const std::string& out) {
    const std::string pattern = out + ".XXXXXX";
    if (pattern.size() >= sizeof gPartial) return false;
    std::memcpy(gPartial, pattern.c_str(), pattern.size() + 1);
    const int fd = mkstemp(gPartial);
    if (fd < 0) {
        gPartial[0] = 0;
        return false;
    }
    // mkstemp makes the file private; the image gets the usual permissions.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    close(fd);
    const bool saved = image.save(QString::fromLocal8Bit(gPartial), "PNG");
    alarm(0);
    const bool ok = saved && std::rename(gPartial, out.c_str()) == 0;
    if (!ok) unlink(gPartial);
    gPartial[0] = 0;
    return ok;
}

}  // namespace

int RunThumbnail(int argc, char** argv) {
    std::string positional[3];
    int count = 0;
    int32_t size = 0, seconds = kDefaultSeconds;
    for (int i = 0; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--timeout") {
            if (i + 1 >= argc || !ParseInt(argv[++i], seconds, 1, kMaxSeconds))
                return Usage("--timeout needs 1 to 3600 seconds");
        } else if (a.size() > 1 && a[0] == '-') {
            return Usage("unknown option " + std::string(a));
        } else if (count < 3) {
            positional[count++] = a;
        } else {
            return Usage("too many arguments");
        }
    }
    if (count < 3) return Usage("needs the layout file, the output file and the size");
    if (!ParseInt(positional[2], size, 1, kMaxThumbnail)) return Usage("SIZE must be 1 to 1024 pixels");

    signal(SIGALRM, OnTimeLimit);
    alarm(unsigned(seconds));
    return RunGuarded([&] {
        const TLayoutWithContext loaded = LoadWithContext(positional[0]);
        // At thumbnail size ties are a blur, and they are most of a track's
        // triangles; labels would cover the little picture.
        GlobalSettings.SetShowTies(false);
        GlobalSettings.SetShowArtNr(false);
        GlobalSettings.SetShowDescription(false);
        GlobalSettings.SetShowHeights(false);
        // Drawn at twice the size and scaled down, so that thin tracks keep
        // their shape instead of breaking into stairs.
        TImageRequest request;
        request.Width = request.Height = std::min(2 * size, 2 * kMaxThumbnail);
        TDocumentImage result = RenderDocumentImage(*loaded.Document, request);
        if (!result.GLErrors.empty()) {
            std::cerr << result.GLErrors;
            return 1;
        }
        const QImage thumbnail = ToQImage(std::move(result.Image))
                                     .convertToFormat(QImage::Format_ARGB32_Premultiplied)
                                     .scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        if (!SaveComplete(thumbnail, positional[1])) {
            std::cerr << "thumbnail: cannot write " << positional[1] << '\n';
            return 1;
        }
        return 0;
    });
}

}  // namespace tk3d::cli
