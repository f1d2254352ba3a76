#pragma once
// What a kiosk's sender has handed to the server, kept in a small file of its own beside the
// statistics database: every row below `from` is on the server in its final form. The file is
// replaced whole (written aside, then renamed), so a crash leaves the old or the new one.
#include <optional>
#include <string>

#include "simulation/statistics_rows.hpp"

namespace orrery::fleet {

struct SendState {
    std::string databaseId;  // the local database the marks belong to
    std::string kiosk;       // the name its rows were sent under
    std::string server;      // where they went (host, port, database)
    RowsFrom from;
    // Counts the sender's starts: the versions of a run's rows are above every earlier run's.
    std::int64_t run = 0;
    bool operator==(const SendState&) const = default;
};

// The state in the file, or none when there is none or it cannot be read as one.
std::optional<SendState> ReadSendState(const std::string& path);
// Empty when the file was replaced; otherwise one line.
std::string WriteSendState(const std::string& path, const SendState& state);

// Where the rows of this database, kiosk and server begin that must be sent again: the
// state's marks when it speaks of the same three, otherwise every row.
RowsFrom ResumeFrom(const std::optional<SendState>& saved, const SendState& now);

}  // namespace orrery::fleet
