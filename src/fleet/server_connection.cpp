/*
 * Wraps libpq so that connections and results free themselves and failures come back as one line
 * of text. Open yields a connection only once it is established, Run executes one statement on it,
 * and the result tells whether a failure came from the statement or from losing the server.
 */
#include "fleet/server_connection.hpp"

#include <libpq-fe.h>

#include <cstdlib>

namespace orrery::fleet {

namespace {

// Set before the connection's own text, so that it can change them: a server that stops
// answering is found out instead of waited on for ever.
constexpr const char* kDefaults[][2] = {
    {"application_name", "orrery"}, {"connect_timeout", "10"},     {"keepalives", "1"},
    {"keepalives_idle", "30"},      {"keepalives_interval", "10"}, {"keepalives_count", "3"},
    {"tcp_user_timeout", "30000"},  {"client_encoding", "UTF8"},
};

// The server's notices ("already exists, skipping") are for people at a terminal; libpq would
// print them on the game's standard error.
void IgnoreNotice(void*, const char*) {}

}  // namespace

std::string FirstLine(const char* message) {
    std::string text = message ? message : "";
    std::size_t end = text.find('\n');
    if (end != std::string::npos) text.resize(end);
    if (text.empty()) text = "no answer";
    return text;
}

// PQclear accepts null, which is what a moved-from result holds.
ServerResult::~ServerResult() {
    PQclear(result_);
}

bool ServerResult::ok() const {
    ExecStatusType status = PQresultStatus(result_);
    return result_ && (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK);
}
int ServerResult::rows() const {
    return result_ ? PQntuples(result_) : 0;
}
int ServerResult::columns() const {
    return result_ ? PQnfields(result_) : 0;
}
bool ServerResult::IsNull(int row, int column) const {
    return PQgetisnull(result_, row, column) != 0;
}
// libpq gives an empty string for NULL as well, so only IsNull can tell the two apart.
std::string ServerResult::Text(int row, int column) const {
    return PQgetvalue(result_, row, column);
}
// An upsert of 500 rows gives "500"; a statement without a count, such as CREATE TABLE, gives
// empty text and so -1.
long long ServerResult::Changed() const {
    const char* text = PQcmdTuples(result_);
    return text && *text ? std::atoll(text) : -1;
}
std::string ServerResult::Error() const {
    if (ok()) return "";
    return FirstLine(result_ ? PQresultErrorMessage(result_) : "out of memory");
}

std::unique_ptr<ServerConnection> ServerConnection::Open(const FleetConfig& config,
                                                         std::string& error) {
    // These arrays only borrow their text from the defaults and `config`, which must stay
    // unchanged until the connect call returns.
    std::vector<const char*> keys, values;
    for (const auto& pair : kDefaults) {
        keys.push_back(pair[0]);
        values.push_back(pair[1]);
    }
    // The final argument 1 of the connect call makes libpq expand this entry as a whole connection
    // string. For a repeated keyword the later one wins, so this text overrides the defaults and
    // `config.settings` overrides both.
    keys.push_back("dbname");
    values.push_back(config.connection.c_str());
    for (const auto& [key, value] : config.settings) {
        keys.push_back(key.c_str());
        values.push_back(value.c_str());
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    std::string target = DescribeTarget(config);
    PGconn* connection = PQconnectdbParams(keys.data(), values.data(), 1);
    if (!connection || PQstatus(connection) != CONNECTION_OK) {
        error = "cannot connect to " + target + ": " +
                FirstLine(connection ? PQerrorMessage(connection) : "out of memory");
        // A failed attempt still has to be freed, and only after its message was copied, since the
        // message belongs to the connection.
        PQfinish(connection);
        return nullptr;
    }
    PQsetNoticeProcessor(connection, IgnoreNotice, nullptr);
    return std::unique_ptr<ServerConnection>(new ServerConnection(connection, target));
}

ServerConnection::~ServerConnection() {
    PQfinish(connection_);
}

// Values travel apart from the SQL, so they need no quoting; a null pointer sends NULL. The server
// infers the types, and libpq allows only one statement per call in this form.
ServerResult ServerConnection::Run(const std::string& sql, const std::vector<ServerParam>& params) {
    std::vector<const char*> values;
    for (const ServerParam& param : params)
        values.push_back(param ? param->c_str() : nullptr);
    return ServerResult(PQexecParams(connection_, sql.c_str(), static_cast<int>(values.size()),
                                     nullptr, values.data(), nullptr, nullptr, 0));
}

// SQLSTATE classes 08 (connection exception) and 57 (operator intervention: a shutdown, a
// cancel); a failure without one is libpq's own, on the client side.
bool ServerResult::ServerGone() const {
    if (ok()) return false;
    const char* state = result_ ? PQresultErrorField(result_, PG_DIAG_SQLSTATE) : nullptr;
    if (!state) return true;
    std::string code = state;
    // "57P01", a shutdown by the administrator, counts as gone; "23505", a duplicate key, does
    // not.
    return code.rfind("08", 0) == 0 || code.rfind("57", 0) == 0;
}

// Reports what libpq last noticed without asking the server, so a silent break shows only after a
// statement has failed.
bool ServerConnection::Healthy() const {
    return PQstatus(connection_) == CONNECTION_OK;
}

}  // namespace orrery::fleet
