#pragma once
// The lab's command line: what `orrery-lab` does with its arguments, for the program and for
// whatever drives it in-process. Every answer keeps one promise: status 0 with the result on
// out and nothing on err, or status 2 with nothing on out and one line on err (--help alone
// answers on out with status 0).
#include <iosfwd>
#include <string>
#include <vector>

namespace orrery::lab {

using CommandFunction = int (*)(const std::vector<std::string>& args, std::ostream& out,
                                std::ostream& err);

// shot draws with the windowed backend's renderer: the program passes it when it was built
// with one, and without it `shot` is refused.
int LabMain(int argc, char** argv, std::ostream& out, std::ostream& err,
            CommandFunction shot = nullptr);

}  // namespace orrery::lab
