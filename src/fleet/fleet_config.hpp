#pragma once
// Where a kiosk sends its statistics: a PostgreSQL connection (libpq's connection string or
// URI), the kiosk's name and optional TLS settings, read from a small file of key = value lines.
// The file may hold the password, so it must be readable by its owner alone.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orrery::fleet {

struct FleetConfig {
    std::string path;        // the file it came from, for messages
    std::string connection;  // may hold a password: never logged nor printed
    std::string kiosk;
    double retrySeconds = 0;  // the longest wait between tries; 0 for the sender's own
    // libpq keywords that override the connection's own (sslmode, sslrootcert, password, ...).
    std::vector<std::pair<std::string, std::string>> settings;
};

// The file's settings, or none with one line in `error` (which never quotes a value).
std::optional<FleetConfig> ReadFleetConfig(const std::string& path, std::string& error);
// The same from text already read, for a file whose permissions were checked.
std::optional<FleetConfig> ParseFleetConfig(const std::string& text, const std::string& path,
                                            std::string& error);
// "fleet.conf" in the persistent-data folder, or empty when there is no such folder.
std::string StandardConfigPath();

// A connection given directly (the lab's URL): the text as libpq reads it, with no overrides.
FleetConfig DirectConfig(const std::string& connection);

// host, port and database of a connection as text without its password, for messages and for
// telling one server from another; empty when the text is not a connection at all.
std::string DescribeTarget(const FleetConfig& config);

}  // namespace orrery::fleet
