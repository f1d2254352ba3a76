#pragma once
// How the lab's scenes are shown, as the game's flags ask: `--captions` (what happens, told in
// lines written to the log), `--contrast more|normal` and `--reduced-motion`. Without them the
// lab's output is what it always was.
#include <string>

namespace orrery::lab {

class DisplayFlags {
  public:
    // Takes the flags out of the arguments, wherever they stand, and applies them.
    DisplayFlags(int& argc, char** argv);

    // Empty when the flags were usable; otherwise what was wrong with them.
    const std::string& error() const { return error_; }

  private:
    std::string error_;
};

}  // namespace orrery::lab
