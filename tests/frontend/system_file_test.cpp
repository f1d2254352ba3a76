// Saved systems: the live system written as a scenario comes back bit for bit through
// `orrery-lab run`, every float survives the file, hostile files are refused whole with one
// line, and the save control writes into documents/Systems and says where.
#include "frontend/system_file.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <random>

#include "app/lab/run_command.hpp"
#include "frontend/system_saver.hpp"
#include "platform/files.hpp"
#include "support/lab_outcome.hpp"
#include "support/scripted_play.hpp"
#include "support/temp_folder.hpp"

namespace orrery {
namespace {

using testing::Json;
using testing::ScriptedPlay;

// Checks that a saved system reads back unchanged and that files or states beyond the limits are
// refused with a FieldError naming the field. Some tests pass a SystemState straight through
// WriteSystem and ReadSystem; others run a ScriptedPlay, save from it and start or run the saved
// file again. Floats read back are compared by Bits, since == takes 0.0 and -0.0 as equal. A
// TempDataDir made before the play gives it a documents folder to save into; without one a save
// only reports that it failed.
std::uint32_t Bits(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

// Both lookups are dereferenced unchecked, so the play's world must already hold a System Saver
// object with this component.
SystemSaver& Saver(ScriptedPlay& play) {
    return *play.world().Find("System Saver")->GetComponent<SystemSaver>();
}

// The text shown to the player after a save, successful or not. It is emptied after a few seconds,
// so read it soon after saving.
std::string SavedLine(ScriptedPlay& play) {
    return Saver(play).savedText->text;
}

std::string ReadText(const std::string& path) {
    std::vector<std::uint8_t> bytes = testing::ReadBytes(path);
    return {bytes.begin(), bytes.end()};
}

// Planets on orbits, a belt, a cluster, comets, and two heavy stars that merge and collapse, so
// that the system holds a black hole with its radius of 1.
void BuildBusySystem(GameScript& game) {
    auto drop = [&](const char* title, bool star, float mass, float scale, float x, float y) {
        Planet record;
        record.title = title;
        record.isStar = star;
        record.mass = mass;
        record.scale = scale;
        // The radius follows from the scale: Earth's 0.16 gives 0.48, a star's 0.9 gives 2.7.
        record.radius = 3 * scale;
        game.AddPlanet(Vector3(x, y, 0), record);
    };
    drop("Earth", false, 1, 0.16f, 2, 0);
    drop("Jupiter", false, 317.8f, 0.4f, -4, 1);
    drop("Star", true, 7e6f, 0.9f, 6, 6);
    // Only 0.01 from the star before it while each has a radius of 2.7, so the two overlap from
    // the start.
    drop("Star", true, 7e6f, 0.9f, 6.01f, 6);
    game.AddBelt(3, 3);
    game.AddCluster(-3, -2);
    game.AddComet(Vector3(-8, -5, 0), 2, 1.5f);
    game.AddComet(Vector3(7, -4, 0), -1, 2);
}

TEST(SavedSystem, RunsBackToTheVeryStateThatWasSaved) {
    testing::TempDataDir folder;
    for (const char* platform : {"pc", "mobile", "webgl"}) {
        ScriptedPlay play(testing::Script(platform, 1, {}));
        play.Run();
        BuildBusySystem(play.game());
        // Gives the two stars time to merge and collapse; the check on collapsed below fails if
        // they have not.
        play.Frames(90);
        play.game().DeltaPlus();
        std::optional<std::string> path = Saver(play).Save();
        ASSERT_TRUE(path) << SavedLine(play);
        // Taken with no frame between it and the save, so the report and the file describe the
        // same moment.
        nlohmann::json live = nlohmann::json::parse(play.Report());
        bool collapsed = false;
        for (const auto& p : live["planets"])
            collapsed = collapsed || p["novad"].get<bool>();
        EXPECT_TRUE(collapsed) << "the fixture should hold a black hole";

        testing::LabOutcome o = testing::CaptureLab(lab::RunScenario, ReadText(*path));
        nlohmann::json ran = testing::LabJson(o);
        // The saved scenario asks for no frames, so what the lab prints is the state as read, not
        // one moved on by a step.
        EXPECT_EQ(ran["frames"], 0);
        // The lab prints both with the same float form, so equal text is equal bits.
        EXPECT_EQ(ran["deltaT"].dump(), live["game"]["deltaT"].dump()) << platform;
        for (const char* list : {"planets", "asteroids", "comets"}) {
            // Two empty lists would compare equal and prove nothing.
            ASSERT_GT(live[list].size(), 0u) << list;
            EXPECT_EQ(ran[list].dump(), live[list].dump()) << platform << " " << list;
        }
    }
}

TEST(SavedSystem, EveryFloatSurvivesTheFileBitForBit) {
    // Edge cases first: both zeros, the smallest subnormal and normal floats, fractions with no
    // exact binary form, and the float just above 1.
    std::vector<float> values = {-0.0f,
                                 0.0f,
                                 std::numeric_limits<float>::denorm_min(),
                                 -std::numeric_limits<float>::min(),
                                 0.1f,
                                 1.0f / 3,
                                 999999.94f,
                                 -123.456f,
                                 std::nextafter(1.0f, 2.0f),
                                 -524288.03f};
    // A fixed seed, so a failure comes back on the next run.
    std::mt19937 dice(7);
    std::uniform_int_distribution<std::uint32_t> bits;
    while (values.size() < 5000) {
        std::uint32_t b = bits(dice);
        float f;
        std::memcpy(&f, &b, sizeof f);
        // Random bit patterns reach tiny and huge exponents alike, but some are NaN, infinite or
        // beyond the coordinate limit, which a system file may not hold, so those are drawn again.
        if (std::isfinite(f) && std::fabs(f) <= SystemLimits::kCoordinate) values.push_back(f);
    }
    SystemState state;
    state.platform = "pc";
    state.deltaT = -0.0f;
    for (float v : values) {
        state.asteroids.push_back({v, -v, v / 2, v, -v});
        // Mass and radius take the absolute value because negative ones are refused. The quotes
        // and newline in the title must survive escaping as well.
        state.planets.push_back({"Body \"quoted\"\n", true, std::fabs(v), 0.5f, std::fabs(v) / 1000,
                                 true, Vector3(v / 1000, 0.5f, -v / 1000), v, v, v, v, v});
        // A file with one planet more than kPlanets is refused, so the lists stop growing here.
        if (state.planets.size() == SystemLimits::kPlanets) break;
    }
    SystemState back = ReadSystem(WriteSystem(state));
    EXPECT_EQ(Bits(back.deltaT), Bits(state.deltaT));
    ASSERT_EQ(back.asteroids.size(), state.asteroids.size());
    for (std::size_t i = 0; i < state.asteroids.size(); ++i) {
        const ParticleState &a = state.asteroids[i], &b = back.asteroids[i];
        // ASSERT rather than EXPECT, so a broken float form stops at the first wrong value and
        // does not print thousands.
        ASSERT_EQ(Bits(b.x), Bits(a.x)) << a.x;
        ASSERT_EQ(Bits(b.y), Bits(a.y)) << a.y;
        ASSERT_EQ(Bits(b.z), Bits(a.z)) << a.z;
        ASSERT_EQ(Bits(b.vx), Bits(a.vx)) << a.vx;
        ASSERT_EQ(Bits(b.vy), Bits(a.vy)) << a.vy;
    }
    ASSERT_EQ(back.planets.size(), state.planets.size());
    for (std::size_t i = 0; i < state.planets.size(); ++i) {
        const PlanetState &a = state.planets[i], &b = back.planets[i];
        EXPECT_EQ(b.title, a.title);
        ASSERT_EQ(Bits(b.mass), Bits(a.mass)) << a.mass;
        ASSERT_EQ(Bits(*b.radius), Bits(*a.radius)) << *a.radius;
        ASSERT_EQ(Bits(b.color->z), Bits(a.color->z)) << a.color->z;
        EXPECT_TRUE(b.novad);
    }
}

// The file's layout is what players and tools have read since the first save: top-level fields
// to a line, a body to a line, empty lists on the key's line, negative zero kept.
TEST(SavedSystem, IsWrittenAsTheCommittedText) {
    SystemState state;
    state.platform = "webgl";
    state.deltaT = -0.0f;
    state.cyclesPerDraw = 7;
    state.camOffset = {-0.0f, std::numeric_limits<float>::denorm_min()};
    // The title needs every kind of care in JSON: quotes, a backslash, tab, return and newline, a
    // bare control byte, and a two-byte UTF-8 letter. This planet has a colour and a surface but
    // no radius; the next has a radius but neither of the others, so both forms of each optional
    // field are written.
    state.planets.push_back({"Sun \"x\" \\ \t\r\n\x02 \xc3\xbc", true, 333000, 1, std::nullopt,
                             false, Vector3(1, 0.5f, -0.0f), 0, 0, 0, 0, 0, "earth"});
    state.planets.push_back({"b", false, 1e-30f, 0.16f, 0.5f, true, std::nullopt, 999999.94f,
                             -1e-38f, 0.1f, -999999.0f, 1.0f / 3});
    state.asteroids.push_back({-0.0f, 0.1f, 0.2f, 0.3f, 1e6f});
    state.asteroids.push_back({1, 2, 3, 4, 5});
    // The comparison is byte for byte, so a change in spacing, field order or float form needs
    // this file changed too.
    std::string expected = ReadText(ORRERY_SOURCE_DIR "/tests/frontend/expected_system.json");
    // Stops here if there is no expected text, so that is not mistaken for a wrong layout.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(WriteSystem(state), expected);
}

TEST(SavedSystem, HostileFilesAreRefusedWithOneLine) {
    std::string tooMany = R"({"planets": [)";
    // Runs to kPlanets inclusive, which makes one body more than the limit.
    for (std::size_t i = 0; i <= SystemLimits::kPlanets; ++i)
        tooMany += i ? ",{}" : "{}";
    tooMany += "]}";
    struct Case {
        std::string scenario;
        const char* mentions;
    };
    // Each case pairs a file with the words its error must hold. The index counts within the list,
    // so a bad second planet is planets[1]. A bare NaN is not JSON at all, while "NaN" in quotes
    // parses and is then refused as the wrong type for x.
    const Case cases[] = {
        {R"({"planets": [{"x": 1e30}]})", "planets[0].x"},
        {R"({"planets": [{}, {"y": -1e30}]})", "planets[1].y"},
        {R"({"comets": [{"vx": 1e20}]})", "comets[0].vx"},
        {R"({"asteroids": [{"z": 2e6}]})", "asteroids[0].z"},
        {R"({"planets": [{"mass": 1e30}]})", "planets[0].mass"},
        {R"({"planets": [{"mass": -5}]})", "planets[0].mass"},
        {R"({"planets": [{"scale": 1e9}]})", "planets[0].scale"},
        {R"({"planets": [{"radius": -1}]})", "planets[0].radius"},
        {R"({"planets": [{"color": [1, 2]}]})", "planets[0].color"},
        {R"({"planets": [{"novad": 1}]})", "planets[0].novad"},
        {R"({"planets": [{"x": NaN}]})", "not JSON"},
        {R"({"planets": [{"x": "NaN"}]})", "planets[0].x"},
        {R"({"deltaT": 1e30})", "deltaT"},
        {R"({"cyclesPerDraw": 2147483647})", "cyclesPerDraw"},
        {R"({"camOffset": [1e30, 0]})", "camOffset"},
        {R"({"planets": [{"x": 1}], "comets": [)", "not JSON"},
        {tooMany, "at most 10000 bodies"},
        {"\x89PNG\r\n", "not JSON"},
        {R"({"planets": [{"surface": 3}]})", "planets[0].surface"},
        {R"({"planets": [{"surface": ""}]})", "planets[0].surface"},
        {R"({"planets": [{"surface": "../../etc/passwd"}]})", "planets[0].surface"},
        {R"({"planets": [{"surface": ")" + std::string(40, 'a') + R"("}]})", "planets[0].surface"},
    };
    for (const Case& c : cases) {
        // Cut short because the text of tooMany runs to tens of thousands of characters.
        std::string shown = c.scenario.substr(0, 60);
        testing::ExpectRejected(testing::CaptureLab(lab::RunScenario, c.scenario), shown,
                                c.mentions, "orrery-lab run: ");
        // The same text must fail in the reader itself, not only by way of the lab command.
        EXPECT_THROW(ReadSystem(c.scenario), FieldError) << shown;
    }
}

// A file of nothing but empty objects is refused while it is parsed, before it can take the
// memory, and so is one just under the byte cap that holds a few huge arrays.
TEST(SavedSystem, AFileOfCountlessValuesIsRefusedAsItIsRead) {
    std::string empties = "[";
    // One object more than kJsonValues, even before the array around them is counted.
    for (std::size_t i = 0; i <= SystemLimits::kJsonValues; ++i)
        empties += i ? ",{}" : "{}";
    empties += "]";
    try {
        ReadSystem(empties);
        ADD_FAILURE() << "read";
    } catch (const FieldError& error) {
        // The wording matters: a bare array is no system either, so a FieldError alone would not
        // show that the count stopped it.
        EXPECT_NE(std::string(error.what()).find("more than any system holds"), std::string::npos)
            << error.what();
    }
    testing::TempFolder folder;
    // Sparse: its size alone refuses it, before anything is read.
    testing::WriteText(folder / "big.json", "{}");
    // One byte over the cap, the smallest size that must be refused.
    std::filesystem::resize_file(folder / "big.json", SystemLimits::kFileBytes + 1);
    EXPECT_THROW(ReadSystemFile(folder / "big.json"), FieldError);
}

TEST(SavedSystem, WhatNoReaderWouldTakeBackIsNotWritten) {
    SystemState state;
    state.planets.push_back({"Sun", true, 333000, 1, std::nullopt, false, std::nullopt});
    // The last value is x, beyond the coordinate limit. The planet before it is valid, so the
    // error has to name index 1.
    state.planets.push_back({"Lost", false, 1, 0.2f, std::nullopt, false, std::nullopt, 2e6f});
    try {
        WriteSystem(state);
        ADD_FAILURE() << "a body beyond the limits was written";
    } catch (const FieldError& error) {
        EXPECT_NE(std::string(error.what()).find("planets[1].x"), std::string::npos)
            << error.what();
    }
    // NaN compares false with every bound, so a plain test for too large would let it through.
    state.planets[1].x = std::nanf("");
    EXPECT_THROW(WriteSystem(state), FieldError);
}

// What a planet's surface draws as, by its title, in a play started from that system.
std::map<std::string, std::string> SurfacesOf(ScriptedPlay& play) {
    std::map<std::string, std::string> surfaces;
    for (const Planet* p : play.game().planets) {
        const auto* mesh = p->gameObject().GetComponent<MeshRenderer>();
        surfaces[p->title] = mesh->material.texture;
    }
    return surfaces;
}

// Earth dropped from the dock keeps its continents and clouds once its system is saved and
// started again, and a file from before surfaces were saved still reads, as plain planets.
TEST(SavedSystem, APlanetKeepsItsSurfaceThroughTheFile) {
    testing::TempDataDir folder;
    std::ifstream readme(ORRERY_SOURCE_DIR "/docs/readme.play.json");
    ScriptedPlay play(Json::parse(readme));
    play.Run();
    std::map<std::string, std::string> before = SurfacesOf(play);
    ASSERT_EQ(before["Earth"], "earth") << "the readme's play should drop Earth";
    std::optional<std::string> path = Saver(play).Save();
    ASSERT_TRUE(path) << SavedLine(play);
    Json saved = Json::parse(ReadText(*path));
    // Leaves the script's own "mobile" as the only platform named when the system is started
    // again.
    saved.erase("platform");

    ScriptedPlay again(Json{{"platform", "mobile"}, {"frames", 2}, {"system", saved}});
    again.Run();
    EXPECT_EQ(SurfacesOf(again), before);
    // The map holds textures only, so that the sun still looks like a star is checked apart.
    const auto* sun = again.game().sun->GetComponent<MeshRenderer>();
    EXPECT_EQ(sun->material.look, Look::Star);

    for (Json& planet : saved["planets"])
        planet.erase("surface");
    ScriptedPlay old(Json{{"platform", "mobile"}, {"frames", 2}, {"system", saved}});
    old.Run();
    std::map<std::string, std::string> plain = SurfacesOf(old);
    EXPECT_EQ(plain["Earth"], "planet");
    // Dropping the surfaces must not drop any planet.
    EXPECT_EQ(plain.size(), before.size());
}

TEST(SavedSystem, FilesThatCannotBeReadAreNamed) {
    testing::TempFolder folder;
    testing::WriteText(folder / "bad.json", R"({"planets": [{"x": 1e30}]})");
    struct Case {
        std::string path, mentions;
    };
    // A missing file, a folder in place of a file, and a file with a bad field. The last must give
    // both the path and the field, so a player with many saves can find it.
    const Case cases[] = {
        {folder / "missing.json", folder / "missing.json"},
        {folder.path(), folder.path()},
        {folder / "bad.json", folder / "bad.json: planets[0].x"},
    };
    for (const Case& c : cases) {
        try {
            ReadSystemFile(c.path);
            ADD_FAILURE() << c.path << " was read";
        } catch (const FieldError& error) {
            EXPECT_NE(std::string(error.what()).find(c.mentions), std::string::npos)
                << error.what();
        }
    }
}

TEST(SaveControl, F5AndTheButtonSaveIntoSystemsAndSayWhere) {
    testing::TempDataDir folder;
    std::string systems = folder / "documents/Systems";
    ScriptedPlay play(
        testing::Script("pc", 700, {testing::KeyEvent(10, "F5"), testing::Call(11, "SaveSystem")}));
    play.Run();
    std::string first = systems + "/system_2026-01-01_00-00-00.json";
    std::string second = systems + "/system_2026-01-01_00-00-00_2.json";
    EXPECT_TRUE(std::filesystem::is_regular_file(first));
    EXPECT_TRUE(std::filesystem::is_regular_file(second));
    EXPECT_EQ(ReadSystem(ReadText(first)).platform, "pc");
    EXPECT_EQ(SavedLine(play), "") << "the line goes after a few seconds";

    // The play's clock follows its frames, at about 60 a second, so after 701 frames the next name
    // ends in 00-00-11.
    play.Frames(1);
    // Saved by a direct call with no frames after it, so the line is still there to be compared.
    ASSERT_TRUE(Saver(play).Save());
    EXPECT_EQ(SavedLine(play), "Saved to " + systems + "/system_2026-01-01_00-00-11.json");
    nlohmann::json report = nlohmann::json::parse(play.Report());
    EXPECT_EQ(report["labels"]["Saved Text"], SavedLine(play));
    EXPECT_EQ(report["labels"]["Save Button Text"], "Save System");
    EXPECT_EQ(report["visible"]["Save Button"], true);
}

TEST(SaveControl, WithoutADocumentsFolderNothingIsWrittenAndTheLineSaysSo) {
    // No TempDataDir is made here, which is what leaves the play without a documents folder.
    ScriptedPlay play(testing::Script("mobile", 3, {testing::KeyEvent(1, "F5")}));
    play.Run();
    EXPECT_EQ(SavedLine(play), "Not saved: there is no documents folder");
}

TEST(SaveControl, AFolderInTheWayIsReportedAndThePlayGoesOn) {
    testing::TempDataDir folder;
    testing::WriteText(folder / "documents/Systems", "a file where the folder should be");
    ScriptedPlay play(testing::Script("pc", 5, {testing::KeyEvent(1, "F5")}));
    play.Run();
    // rfind from position 0 can match only at the start, so this tests that the line begins with
    // the words.
    EXPECT_EQ(SavedLine(play).rfind("Not saved: ", 0), 0u) << SavedLine(play);
    // The play still holds its one starting planet, so the failed save did not disturb it.
    EXPECT_EQ(play.game().numPlanets, 1);
}

// A disk that is full as the file is written, and a documents folder no one can add to: the
// line says why, what was saved before is untouched, nothing half-made is left and the play
// goes on.
TEST(SaveControl, AFullDiskOrAClosedFolderLosesNothingAndThePlayGoesOn) {
    struct Case {
        const char* name;
        bool diskFull;
        const char* cause;
    };
    const Case cases[] = {
        {"disk full", true, "No space left on device"},
        {"closed folder", false, "cannot create folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempDataDir folder;
        std::string systems = folder / "documents/Systems";
        // Written before the hook is set, since the hook fails writes made through Files.
        testing::WriteText(systems + "/earlier.json", "{\"an\": \"earlier save\"}");
        // The process's own entry in /proc is a folder no one, root included, can add to.
        if (!c.diskFull) Application::documentsPath = "/proc/self";
        if (c.diskFull) {
            // Answers as write does on a full disk: -1 with errno set to ENOSPC, whose text the
            // line then shows.
            Files::writeHook = [](int, const void*, std::size_t) -> long {
                errno = ENOSPC;
                return -1;
            };
        }
        ScriptedPlay play(testing::Script("pc", 5, {testing::KeyEvent(1, "F5")}));
        play.Run();
        // The hook is static, so it is cleared as soon as the play ends; left in place it would
        // carry over into the next case and later tests.
        Files::writeHook = nullptr;
        EXPECT_EQ(SavedLine(play).rfind("Not saved: ", 0), 0u) << SavedLine(play);
        EXPECT_NE(SavedLine(play).find(c.cause), std::string::npos) << SavedLine(play);
        // Only the earlier save may be there: a partly written or temporary file would show up as
        // a second entry.
        EXPECT_EQ(testing::Entries(systems), std::vector<std::string>{"earlier.json"});
        // The 22 bytes are the whole text written above, so the earlier save was not cut short.
        EXPECT_EQ(testing::ReadBytes(systems + "/earlier.json").size(), 22u);
        EXPECT_EQ(play.game().numPlanets, 1);
    }
}

}  // namespace
}  // namespace orrery
