/*
 * Turns key = value text into a FleetConfig and puts a connection into words for messages.
 * ReadFleetConfig judges the file by its type, size and permission bits before reading it, then
 * hands the text to ParseFleetConfig, which fills the config line by line and returns it only if
 * Check finds it complete. A failure gives no config and one line in `error`, which may name the
 * path, line or key but leaves the value out. DirectConfig goes through neither the file nor
 * Check.
 */
#include "fleet/fleet_config.hpp"

#include <libpq-fe.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/application.hpp"

namespace orrery::fleet {

namespace {

constexpr std::size_t kMaxFileBytes = 64 * 1024;
constexpr std::size_t kMaxKioskName = 64;

// The keys a file may give besides the connection and the kiosk's name: TLS and password
// settings that libpq takes as keywords.
constexpr const char* kSettingKeys[] = {
    "password",  "passfile", "sslmode", "sslrootcert",         "sslcert", "sslkey", "sslcrl",
    "sslcrldir", "service",  "sslsni",  "target_session_attrs"};

// Carriage returns count as blanks, so a file with CRLF line ends reads the same. For " kiosk \r"
// first is 1 and last is 5, which gives substr(1, 5), "kiosk". A text of blanks alone returns
// early, since substr from npos would throw.
std::string Trimmed(const std::string& text) {
    std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    std::size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

bool KnownSetting(const std::string& key) {
    return std::any_of(std::begin(kSettingKeys), std::end(kSettingKeys),
                       [&](const char* known) { return key == known; });
}

// The length is in bytes, and bytes from 0x80 up pass, so UTF-8 names are accepted. Without the
// cast, a signed char would make those bytes negative and below 0x20.
bool UsableName(const std::string& name) {
    if (name.empty() || name.size() > kMaxKioskName) return false;
    return std::none_of(name.begin(), name.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

// A connection libpq can parse; its own message is left out, since it may quote the text.
bool ParsesAsConnection(const std::string& connection) {
    char* message = nullptr;
    PQconninfoOption* options = PQconninfoParse(connection.c_str(), &message);
    PQfreemem(message);
    if (!options) return false;
    PQconninfoFree(options);
    return true;
}

std::string Check(const FleetConfig& config) {
    // Tested ahead of the parse, because libpq accepts an empty string as a connection made of
    // defaults.
    if (config.connection.empty()) return config.path + " names no connection";
    if (!ParsesAsConnection(config.connection)) {
        return "the connection in " + config.path + " is not a libpq connection string or URI";
    }
    if (!UsableName(config.kiosk)) {
        return config.path + " needs a kiosk name of 1 to 64 printable characters";
    }
    return "";
}

}  // namespace

std::optional<FleetConfig> ParseFleetConfig(const std::string& text, const std::string& path,
                                            std::string& error) {
    FleetConfig config;
    config.path = path;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        line = Trimmed(line);
        if (line.empty() || line[0] == '#') continue;
        // Only the first = splits the line: "connection = host=db port=5433" gives the value
        // "host=db port=5433". With no = at all, substr takes the whole line as the key and the
        // test below refuses it.
        std::size_t equals = line.find('=');
        std::string key = Trimmed(line.substr(0, equals));
        if (equals == std::string::npos || key.empty()) {
            error = path + " line " + std::to_string(number) + " is not key = value";
            return std::nullopt;
        }
        std::string value = Trimmed(line.substr(equals + 1));
        if (key == "connection") {
            config.connection = value;
        } else if (key == "kiosk") {
            config.kiosk = value;
        } else if (key == "retry") {
            char* end = nullptr;
            config.retrySeconds = std::strtod(value.c_str(), &end);
            // Refuses a value with no number, one with text after it such as "5s", and NaN, which
            // a plain < 0.1 would let through. Zero is refused too, so retrySeconds 0 keeps
            // meaning that the file gave none.
            if (end == value.c_str() || *end || !(config.retrySeconds >= 0.1) ||
                config.retrySeconds > 3600) {
                error = path + " line " + std::to_string(number) +
                        ": retry is seconds from 0.1 to 3600";
                return std::nullopt;
            }
        } else if (KnownSetting(key)) {
            config.settings.emplace_back(key, value);
        } else {
            error = path + " line " + std::to_string(number) + ": no setting named " + key;
            return std::nullopt;
        }
    }
    error = Check(config);
    if (!error.empty()) return std::nullopt;
    return config;
}

std::optional<FleetConfig> ReadFleetConfig(const std::string& path, std::string& error) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        error = "no fleet settings at " + path;
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode) || info.st_size > static_cast<off_t>(kMaxFileBytes)) {
        error = path + " is not a fleet settings file";
        return std::nullopt;
    }
    // It may hold the password: a file others can read (or change, to send the rows elsewhere)
    // is not used at all.
    if ((info.st_mode & (S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH)) != 0) {
        error = path + " can be read or changed by others; make it its owner's alone (chmod 600)";
        return std::nullopt;
    }
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    // An empty file sets the fail bit of `text`, not of `file`, so it goes on to the parser and is
    // refused there for naming no connection.
    if (!file) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    return ParseFleetConfig(text.str(), path, error);
}

std::string StandardConfigPath() {
    if (Application::persistentDataPath.empty()) return "";
    return Application::persistentDataPath + "/fleet.conf";
}

FleetConfig DirectConfig(const std::string& connection) {
    FleetConfig config;
    config.path = "the command line";
    config.connection = connection;
    return config;
}

std::string DescribeTarget(const FleetConfig& config) {
    char* message = nullptr;
    PQconninfoOption* options = PQconninfoParse(config.connection.c_str(), &message);
    PQfreemem(message);
    if (!options) return "";
    std::string host, port, dbname, service;
    for (PQconninfoOption* o = options; o->keyword; ++o) {
        std::string value = o->val ? o->val : "";
        std::string keyword = o->keyword;
        if (keyword == "host" || (keyword == "hostaddr" && host.empty())) host = value;
        if (keyword == "port") port = value;
        if (keyword == "dbname") dbname = value;
        if (keyword == "service") service = value;
    }
    PQconninfoFree(options);
    for (const auto& [key, value] : config.settings) {
        if (key == "service") service = value;
    }
    // Appended piece by piece: a literal before a temporary trips a false -Wrestrict of GCC 12
    // in Release builds.
    std::string text = host.empty() ? "local socket" : host;
    // "host=db port=5433 dbname=fleet" becomes "db:5433/fleet"; a connection that sets none of
    // these becomes "local socket/(default database)".
    if (!port.empty()) text.append(":").append(port);
    text.append("/").append(dbname.empty() ? "(default database)" : dbname);
    if (!service.empty()) text.append(" (service ").append(service).append(")");
    return text;
}

}  // namespace orrery::fleet
