#include "app/lab/json_reader.hpp"

#include <fstream>
#include <iostream>
#include <limits>
#include <sstream>

namespace orrery::lab {

std::string ReadScriptSource(const std::string& path) {
    std::ostringstream text;
    if (path == "-") {
        text << std::cin.rdbuf();
        return text.str();
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) throw ScriptError("cannot read " + path);
    text << file.rdbuf();
    if (file.bad()) throw ScriptError("cannot read " + path);
    return text.str();
}

}  // namespace orrery::lab
