// The fleet's settings file: what it accepts, what it refuses in one line, and that nothing it
// says about itself quotes the password.
#include "fleet/fleet_config.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/temp_folder.hpp"

namespace orrery::fleet {
namespace {

using orrery::testing::TempFolder;

constexpr const char* kGood =
    "# the foyer's kiosk\n"
    "connection = postgresql://kiosk@fleet.example.org:5433/orrery\n"
    "kiosk = foyer 1\n"
    "sslmode = verify-full\n"
    "sslrootcert = /etc/orrery/fleet-ca.crt\n"
    "password = s3cret-Word\n"
    "retry = 2.5\n";

TEST(FleetConfig, AGoodFileGivesItsConnectionNameAndSettings) {
    std::string error;
    std::optional<FleetConfig> config = ParseFleetConfig(kGood, "fleet.conf", error);
    ASSERT_TRUE(config) << error;
    EXPECT_EQ(config->connection, "postgresql://kiosk@fleet.example.org:5433/orrery");
    EXPECT_EQ(config->kiosk, "foyer 1");
    EXPECT_DOUBLE_EQ(config->retrySeconds, 2.5);
    ASSERT_EQ(config->settings.size(), 3u);
    EXPECT_EQ(config->settings[0], (std::pair<std::string, std::string>{"sslmode", "verify-full"}));
    EXPECT_EQ(config->settings[2].first, "password");
    std::string target = DescribeTarget(*config);
    EXPECT_EQ(target, "fleet.example.org:5433/orrery");
}

TEST(FleetConfig, BadFilesAreRefusedInOneLineThatQuotesNoValue) {
    struct Case {
        std::string text;
        const char* says;
    };
    const Case cases[] = {
        {"kiosk = a\n", "names no connection"},
        {"connection = host=x dbname=y password=s3cret-Word\n", "kiosk name"},
        {"connection = postgresql://a@b/c\nkiosk = a\x01"
         "b\n",
         "kiosk name"},
        {"connection = postgresql://a@b/c\nkiosk = k\nuser_secret = s3cret-Word\n",
         "no setting named user_secret"},
        {"connection = postgresql://a:s3cret-Word@b/c?bogus=1\nkiosk = k\n",
         "not a libpq connection"},
        {"connection = postgresql://a@b/c\nkiosk = k\njust words s3cret-Word\n",
         "line 3 is not key = value"},
        {"connection = postgresql://a@b/c\nkiosk = k\nretry = soon\n", "retry is seconds"},
        {"connection = postgresql://a@b/c\nkiosk = " + std::string(65, 'k') + "\n", "kiosk name"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseFleetConfig(c.text, "fleet.conf", error)) << c.text;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_EQ(error.find("s3cret"), std::string::npos) << error;
    }
}

TEST(FleetConfig, AFileOthersCanReadOrChangeIsRefused) {
    TempFolder folder;
    std::string path = folder / "fleet.conf";
    orrery::testing::WriteText(path, kGood);
    std::string error;
    for (mode_t mode : {0644, 0640, 0604, 0620, 0602}) {
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        EXPECT_FALSE(ReadFleetConfig(path, error)) << std::oct << mode;
        EXPECT_NE(error.find("can be read or changed by others"), std::string::npos) << error;
    }
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    std::optional<FleetConfig> config = ReadFleetConfig(path, error);
    ASSERT_TRUE(config) << error;
    EXPECT_EQ(config->path, path);
    EXPECT_FALSE(ReadFleetConfig(folder / "missing.conf", error));
    EXPECT_FALSE(ReadFleetConfig(folder.path(), error)) << "a folder is no settings file";
}

TEST(FleetConfig, TheTargetOfAConnectionLeavesOutItsPassword) {
    for (const char* connection :
         {"postgresql://kiosk:s3cret-Word@db.example.org/orrery",
          "host=db.example.org dbname=orrery user=kiosk password=s3cret-Word"}) {
        std::string target = DescribeTarget(DirectConfig(connection));
        EXPECT_EQ(target, "db.example.org/orrery") << connection;
    }
    EXPECT_EQ(DescribeTarget(DirectConfig("dbname=orrery")), "local socket/orrery");
    EXPECT_EQ(DescribeTarget(DirectConfig("not a connection")), "");
}

}  // namespace
}  // namespace orrery::fleet
