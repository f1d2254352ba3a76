#include "app/lab/shot_command.hpp"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cerrno>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "platform/files.hpp"
#include "support/png_image.hpp"
#include "support/scripted_play.hpp"
#include "support/temp_folder.hpp"

namespace orrery {
namespace {

using namespace orrery::testing;

struct Shot {
    int status = 0;
    std::string out, err;
};

Shot TakeShot(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    Shot shot;
    shot.status = lab::ShotCommand(args, out, err);
    shot.out = out.str();
    shot.err = err.str();
    return shot;
}

std::string WriteScript(const TempFolder& folder, const std::string& name, const Json& script) {
    WriteText(folder / name, script.dump());
    return folder / name;
}

TEST(ShotCommand, ThePictureHasTheScreensSizeOrTheSizeAskedFor) {
    TempDataDir dir;
    std::string script = WriteScript(dir, "still.json", Script("pc", 3, {}));
    struct Case {
        std::vector<std::string> extra;
        int width, height;
    } cases[] = {{{}, 1280, 720}, {{"--size", "320x200"}, 320, 200}};
    for (const Case& c : cases) {
        std::vector<std::string> args{script, dir / "shot.png"};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        Shot shot = TakeShot(args);
        ASSERT_EQ(shot.status, 0) << shot.err;
        PngImage image = ReadPng(dir / "shot.png");
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, c.height);
        EXPECT_NE(shot.out.find("shot.png"), std::string::npos);
    }
}

TEST(ShotCommand, ADroppedStarShowsWhereItsPlaceProjects) {
    TempDataDir dir;
    const Vector2 target(300, 470);
    Vector2 from;
    {
        ScriptedPlay probe(Script("pc", 1, {}));
        probe.Run();
        from = probe.ScreenOfItem("Star");
    }
    Json dropping = Script("pc", 20, Swipe(0, from, target, 1, 8));
    ScriptedPlay play(dropping);
    play.Run();
    ASSERT_EQ(play.game().planets.size(), 2u) << "the star was not dropped";
    Vector2 at = play.ScreenOf(play.game().planets.back()->gameObject());
    const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);

    Shot with = TakeShot({WriteScript(dir, "drop.json", dropping), dir / "with.png"});
    Shot without =
        TakeShot({WriteScript(dir, "still.json", Script("pc", 20, {})), dir / "without.png"});
    ASSERT_EQ(with.status, 0) << with.err;
    ASSERT_EQ(without.status, 0) << without.err;
    PngImage star = ReadPng(dir / "with.png");
    PngImage space = ReadPng(dir / "without.png");
    ASSERT_EQ(star.width, 1280);
    const std::uint8_t* p = star.AtScreen(x, y);
    EXPECT_GT(p[0], 180) << "not a star's light at " << x << "," << y;
    EXPECT_GT(p[1], 120);
    EXPECT_GE(p[0], p[2]) << "a star of the Sun's class is warm, not blue";
    EXPECT_LT(space.Brightness(x, y), 150) << "space where no star was dropped";
}

TEST(ShotCommand, BadArgumentsOrScriptsWriteNoFile) {
    TempDataDir dir;
    std::string good = WriteScript(dir, "good.json", Script("pc", 1, {}));
    WriteText(dir / "bad.json", "{\"frames\": \"many\"}");
    const std::vector<std::vector<std::string>> cases = {
        {},
        {good},
        {good, dir / "a.png", dir / "b.png"},
        {good, dir / "a.png", "--size"},
        {good, dir / "a.png", "--size", "0x100"},
        {good, dir / "a.png", "--size", "100x"},
        {good, dir / "a.png", "--size", "100x100000"},
        {good, dir / "a.png", "--zoom"},
        {dir / "missing.json", dir / "a.png"},
        {dir / "bad.json", dir / "a.png"},
    };
    for (const auto& args : cases) {
        Shot shot = TakeShot(args);
        EXPECT_EQ(shot.status, 2) << ::testing::PrintToString(args);
        EXPECT_EQ(shot.err.rfind("orrery-lab shot: ", 0), 0u) << shot.err;
        EXPECT_TRUE(shot.out.empty());
        EXPECT_FALSE(std::filesystem::exists(dir / "a.png"));
    }
    Shot unwritable = TakeShot({good, dir / "good.json/a.png"});
    EXPECT_EQ(unwritable.status, 2);
    EXPECT_FALSE(unwritable.err.empty());

    // A full disk: no picture, and none of the folders made for it.
    Files::writeHook = [](int, const void*, std::size_t) -> long {
        errno = ENOSPC;
        return -1;
    };
    Shot full = TakeShot({good, dir / "new/deeper/a.png"});
    Files::writeHook = nullptr;
    EXPECT_EQ(full.status, 2);
    EXPECT_NE(full.err.find("No space left"), std::string::npos) << full.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "new"));
}

// The program itself, with no display to open a window on.
TEST(ShotCommand, TheLabProgramDrawsWithoutADisplay) {
    TempFolder folder;
    std::string script = WriteScript(folder, "still.json", Script("mobile", 2, {}));
    auto run = [&](const std::string& arguments) {
        std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY " +
                              std::string(ORRERY_LAB_BINARY) + " " + arguments + " >" +
                              (folder / "out") + " 2>" + (folder / "err");
        int raw = std::system(command.c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    };
    EXPECT_EQ(run("shot " + script + " " + (folder / "shot.png") + " --size 200x100"), 0);
    EXPECT_EQ(ReadPng(folder / "shot.png").width, 200);
    EXPECT_EQ(run("shot " + script), 2);
    EXPECT_FALSE(ReadBytes(folder / "err").empty());
}

}  // namespace
}  // namespace orrery
