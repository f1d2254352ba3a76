#pragma once
// A real PostgreSQL server for the fleet's tests, started by scripts/fleet-server.sh and named
// by the ORRERY_FLEET_SERVER folder: kiosks' settings files for it, an administrator's look at
// its rows, and the script's controls (stop, start again, pause, resume).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "fleet/fleet_config.hpp"
#include "fleet/server_connection.hpp"
#include "frontend/statistics_reader.hpp"
#include "support/temp_folder.hpp"

namespace orrery::fleet::testing {

inline std::string ServerFolder() {
    const char* dir = std::getenv("ORRERY_FLEET_SERVER");
    return dir ? dir : "";
}

inline std::string FileText(const std::string& path) {
    std::ifstream file(path);
    std::string text;
    std::getline(file, text);
    return text;
}

inline bool WaitUntil(const std::function<bool()>& done, double seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return done();
}

class FleetServer : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = ServerFolder();
        ASSERT_FALSE(dir.empty()) << "run through scripts/test-fleet.sh, which starts a server";
        port = FileText(dir + "/port");
        password = FileText(dir + "/kiosk.password");
        for (const char* table : {"game", "session", "kiosk"})
            Admin("orrery", std::string("DROP TABLE IF EXISTS ") + table);
    }

    std::string Url(const std::string& database = "orrery") const {
        return "postgresql://kiosk@127.0.0.1:" + port + "/" + database;
    }
    // A kiosk's settings file, readable by its owner alone.
    std::string WriteConf(const std::string& folder, const std::string& kiosk,
                          const std::string& extra = "", const std::string& connection = "") {
        std::string path = folder + "/fleet.conf";
        orrery::testing::WriteText(
            path, "connection = " + (connection.empty() ? Url() : connection) + "\nkiosk = " +
                      kiosk + "\npassword = " + password + "\nretry = 0.2\n" + extra);
        ::chmod(path.c_str(), 0600);
        return path;
    }
    FleetConfig Config(const std::string& folder, const std::string& kiosk,
                       const std::string& extra = "", const std::string& connection = "") {
        std::string error;
        std::optional<FleetConfig> config =
            ReadFleetConfig(WriteConf(folder, kiosk, extra, connection), error);
        EXPECT_TRUE(config) << error;
        return config.value_or(FleetConfig{});
    }

    // A statement as the server's superuser, over its socket; the rows' first columns as text.
    std::vector<std::string> Admin(const std::string& database, const std::string& sql) {
        std::string error;
        auto server = ServerConnection::Open(
            DirectConfig("host=" + dir + " port=" + port + " user=postgres dbname=" + database),
            error);
        if (!server) {
            ADD_FAILURE() << error;
            return {};
        }
        ServerResult result = server->Run(sql);
        EXPECT_TRUE(result.ok()) << sql << ": " << result.Error();
        std::vector<std::string> values;
        for (int row = 0; row < result.rows(); ++row)
            values.push_back(result.IsNull(row, 0) ? "NULL" : result.Text(row, 0));
        return values;
    }
    long long Count(const std::string& sql) {
        std::vector<std::string> values = Admin("orrery", sql);
        return values.empty() ? -1 : std::stoll(values[0]);
    }

    // The rows the server holds for a kiosk's name and local database, as the file's reader
    // gives them.
    Statistics ServerRows(const std::string& kiosk, const std::string& databaseId) {
        std::string error;
        auto server = ServerConnection::Open(
            DirectConfig("host=" + dir + " port=" + port + " user=postgres dbname=orrery"), error);
        Statistics rows;
        if (!server) {
            ADD_FAILURE() << error;
            return rows;
        }
        auto value = [](const ServerResult& r, int row, int column) -> StatValue {
            if (r.IsNull(row, column)) return std::nullopt;
            return std::stoll(r.Text(row, column));
        };
        ServerResult s = server->Run(
            "SELECT local_id, timein, timeout, games FROM session JOIN kiosk k ON k.id = kiosk_id "
            "WHERE k.name = $1 AND k.database_id = $2 ORDER BY local_id",
            {kiosk, databaseId});
        EXPECT_TRUE(s.ok()) << s.Error();
        for (int r = 0; r < s.rows(); ++r)
            rows.sessions.push_back(
                {*value(s, r, 0), value(s, r, 1), value(s, r, 2), value(s, r, 3)});
        ServerResult g = server->Run(
            "SELECT local_id, session_id, time, stars_added, objects_added, comets_added, "
            "black_holes FROM game JOIN kiosk k ON k.id = kiosk_id WHERE k.name = $1 AND "
            "k.database_id = $2 ORDER BY local_id",
            {kiosk, databaseId});
        EXPECT_TRUE(g.ok()) << g.Error();
        for (int r = 0; r < g.rows(); ++r) {
            rows.games.push_back({*value(g, r, 0), value(g, r, 1), value(g, r, 2), value(g, r, 3),
                                  value(g, r, 4), value(g, r, 5), value(g, r, 6)});
        }
        return rows;
    }
    // The one database id the server knows for a kiosk name ("" when not one).
    std::string DatabaseIdOf(const std::string& kiosk) {
        std::vector<std::string> ids =
            Admin("orrery", "SELECT database_id FROM kiosk WHERE name = '" + kiosk + "'");
        return ids.size() == 1 ? ids[0] : "";
    }

    void Control(const std::string& what) {
        std::string command =
            std::string(ORRERY_SOURCE_DIR) + "/scripts/fleet-server.sh " + what + " " + dir;
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    std::string dir, port, password;
};

}  // namespace orrery::fleet::testing
