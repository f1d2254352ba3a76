#pragma once
// The play scene's save control: the save button, or F5, writes the live system as a scenario
// file into the Systems folder under the documents folder, named by the UTC date and time, and
// one line of the interface says where it went or why it did not.
#include <functional>
#include <optional>
#include <string>

#include "platform/controls.hpp"
#include "platform/input.hpp"
#include "platform/ui.hpp"

namespace orrery {

class SystemSaver : public ComponentOf<SystemSaver, ControlTarget> {
  public:
    Ref<Text> savedText;
    Key key = Key::F5;
    float lineSeconds = 8;  // how long the line stays
    // Told of every system saved, with its text; the web build puts it into the page's address.
    static inline std::function<void(const std::string& text)> onSaved;
    // How many saved systems the folder keeps, the newest; older ones go after each save, so
    // that a kiosk's visitors cannot fill its disk. 0 keeps them all.
    static inline int keepNewest = 0;
    // The line a save shows instead of the folder's path, where that folder is not the user's
    // to open (the page's lives in the browser's storage). Empty shows the path.
    static inline std::string savedLine;
    // A line told between frames (the page's, once it knows what became of a save), shown at
    // the next frame as a save's line is.
    static inline std::string toldLine;

    void Update() override;
    bool CallControl(std::string_view name) override;
    // The save button's operation.
    void SaveSystem() { Save(); }
    // The path written, or none when the system could not be saved.
    std::optional<std::string> Save();

    // documents/Systems, or empty without a documents folder.
    static std::string FolderPath();
    // "system_2026-12-23_09-15-03.json" for that many seconds since 1970, UTC.
    static std::string FileName(double utcSeconds);

    // Removes all but the newest `keep` saved systems (system_*.json, by time written, then
    // by name) from the folder; other files are never touched. How many went.
    static int PruneSaved(const std::string& folder, int keep);

  private:
    void Tell(std::string line);
    float lineAge = 0;
};

}  // namespace orrery
