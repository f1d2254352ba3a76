#pragma once
// Where the lab's commands find and put the game's files. `--data-dir DIR` puts all three
// folders under DIR. Without it the readers (stats, settings) look at the player's own files,
// while the commands that run scenes (run, play, shot) write into a scratch folder that goes when
// the program ends, so that trying a script never touches a kiosk's statistics or settings.
#include <string>

namespace orrery::lab {

class LabFolders {
  public:
    // Takes "--data-dir DIR" out of the arguments, wherever it stands.
    LabFolders(int& argc, char** argv);
    LabFolders(const LabFolders&) = delete;
    ~LabFolders();

    // Empty when the arguments were usable; otherwise what was wrong with them.
    const std::string& error() const { return error_; }

  private:
    std::string scratch_;
    std::string error_;
};

}  // namespace orrery::lab
