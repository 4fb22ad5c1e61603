// The view's label toggles as command options: --numbers, --descriptions,
// --heights and their --no- forms. A toggle not given keeps the file's setting.
#pragma once
#include <optional>
#include <string_view>

#include "layoutfile/GlobalState.h"

namespace tk3d::cli {

struct TLabelSwitches {
    std::optional<bool> Numbers, Descriptions, Heights;

    // Takes arg when it is one of the options.
    bool Take(std::string_view arg) {
        if (!arg.starts_with("--")) return false;
        const bool off = arg.starts_with("--no-");
        const std::string_view name = arg.substr(off ? 5 : 2);
        std::optional<bool>* target = name == "numbers"        ? &Numbers
                                      : name == "descriptions" ? &Descriptions
                                      : name == "heights"      ? &Heights
                                                               : nullptr;
        if (!target) return false;
        *target = !off;
        return true;
    }

    void Apply() const {
        if (Numbers) GlobalSettings.SetShowArtNr(*Numbers);
        if (Descriptions) GlobalSettings.SetShowDescription(*Descriptions);
        if (Heights) GlobalSettings.SetShowHeights(*Heights);
    }
};

inline constexpr const char* kLabelSwitchesUsage =
    "[--numbers|--no-numbers] [--descriptions|--no-descriptions] [--heights|--no-heights]";

}  // namespace tk3d::cli
