#pragma once
// `orrery-lab shot`: a play script's final state drawn once, without a window, into a PNG.
#include <iosfwd>
#include <string>
#include <vector>

namespace orrery::lab {

// args follow "shot": SCRIPT OUT.png [--size WxH]. The script plays at WxH when given (at its
// own screen size otherwise), and the picture has the final screen's size. Returns 0 with one
// line on out; 2 for bad arguments or a bad script and 1 when nothing can draw, with one line
// on err, having written no file.
int ShotCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace orrery::lab
