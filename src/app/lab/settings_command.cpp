#include "app/lab/settings_command.hpp"

#include <ostream>

#include "app/lab/json_reader.hpp"
#include "frontend/settings_file.hpp"
#include "platform/files.hpp"
#include "platform/json_writer.hpp"

namespace orrery::lab {

namespace {
constexpr const char* kUsage = "usage: orrery-lab settings [--file PATH]";
const char* Word(bool value) {
    return value ? "true" : "false";
}
}  // namespace

int SettingsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string path = SettingsFilePath();
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--file" && i + 1 < args.size()) {
            path = args[++i];
        } else {
            err << "orrery-lab settings: unexpected " << OneLine(Quote(args[i])) << "; " << kUsage
                << '\n';
            return 2;
        }
    }
    if (path.empty()) {
        err << "orrery-lab settings: no persistent data folder; name the file with --file PATH\n";
        return 2;
    }
    if (!Files::Exists(path)) {
        err << "orrery-lab settings: no settings file at " << OneLine(path) << '\n';
        return 2;
    }
    DecodedSave decoded = ReadSettingsFile(path);
    if (!decoded.save) {
        err << "orrery-lab settings: not a settings file: " << OneLine(decoded.error) << '\n';
        return 2;
    }
    out << "volumeOn: " << Word(decoded.save->volumeOn) << '\n'
        << "placeTutorialDone: " << Word(decoded.save->placeTutorialDone) << '\n'
        << "camTutorialDone: " << Word(decoded.save->camTutorialDone) << '\n';
    return 0;
}

}  // namespace orrery::lab
