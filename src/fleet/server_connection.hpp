#pragma once
// One connection to the fleet's PostgreSQL server, and statements run on it with bound
// parameters only. Messages name the server by host, port and database, never by the
// connection's text, which may hold the password.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fleet/fleet_config.hpp"

struct pg_conn;
struct pg_result;

namespace orrery::fleet {

// A parameter in libpq's text form; none for NULL.
using ServerParam = std::optional<std::string>;

class ServerResult {
  public:
    explicit ServerResult(pg_result* result) : result_(result) {}
    ServerResult(ServerResult&& other) noexcept : result_(other.result_) {
        other.result_ = nullptr;
    }
    ServerResult(const ServerResult&) = delete;
    ~ServerResult();

    bool ok() const;
    int rows() const;
    int columns() const;
    bool IsNull(int row, int column) const;
    std::string Text(int row, int column) const;
    // The rows the statement changed, as the server counts them.
    long long Changed() const;
    // The server's message, one line; empty when it went well.
    std::string Error() const;
    // Whether a failure says the server went away (shut down, connection broken, no answer)
    // rather than answering something the fleet cannot use.
    bool ServerGone() const;

  private:
    pg_result* result_;
};

class ServerConnection {
  public:
    // Connects, or gives none with one line in `error`.
    static std::unique_ptr<ServerConnection> Open(const FleetConfig& config, std::string& error);
    ServerConnection(const ServerConnection&) = delete;
    ~ServerConnection();

    ServerResult Run(const std::string& sql, const std::vector<ServerParam>& params = {});
    // False once the server has gone away.
    bool Healthy() const;
    // The connection's own failure, when a statement failed with it.
    bool Lost(const ServerResult& failed) const { return !Healthy() || failed.ServerGone(); }
    const std::string& target() const { return target_; }

  private:
    ServerConnection(pg_conn* connection, std::string target)
        : connection_(connection), target_(std::move(target)) {}
    pg_conn* connection_;
    std::string target_;
};

// The first line of a libpq message, without its trailing newline.
std::string FirstLine(const char* message);

}  // namespace orrery::fleet
