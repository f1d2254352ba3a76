#pragma once
// `orrery-lab settings`: the three values a settings file holds. It only reads.
#include <iosfwd>
#include <string>
#include <vector>

namespace orrery::lab {

// args are the words after "settings": [--file PATH]. Returns 0 with the values on out, or 2
// with one line on err.
int SettingsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace orrery::lab
