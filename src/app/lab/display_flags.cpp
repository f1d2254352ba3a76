/*
 * Applies the display flags to the shared DisplayOptions and removes them from argc and argv, so
 * that later parsing does not meet them.
 */
#include "app/lab/display_flags.hpp"

#include <string_view>

#include "simulation/display_options.hpp"

namespace orrery::lab {

namespace {

// Applies one flag at argv[i], moving i past its value; false when argv[i] is none of them.
bool Apply(int argc, char** argv, int& i, std::string& error) {
    std::string_view flag = argv[i];
    if (flag == "--captions") {
        DisplayOptions::captions = true;
    } else if (flag == "--reduced-motion") {
        DisplayOptions::reducedMotion = true;
    } else if (flag == "--contrast") {
        // A missing value reads as empty and is reported like any other unknown one.
        std::string_view value = i + 1 < argc ? std::string_view(argv[++i]) : "";
        DisplayOptions::highContrast = value == "more";
        if (value != "more" && value != "normal" && error.empty())
            error = "--contrast takes more or normal, not \"" + std::string(value) + "\"";
    } else {
        return false;
    }
    return true;
}

}  // namespace

DisplayFlags::DisplayFlags(int& argc, char** argv) {
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        // Other arguments slide down over the removed ones: "lab --captions run" becomes "lab
        // run", with argc 2.
        if (!Apply(argc, argv, i, error_)) argv[kept++] = argv[i];
    }
    argc = kept;
}

}  // namespace orrery::lab
