// The settings file: its bytes record by record, the strict reader against damaged and
// foreign files, and saves that replace the file whole.
#include "frontend/settings_file.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>

#include "platform/application.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"
#include "play/game_script.hpp"
#include "simulation/globals.hpp"
#include "support/temp_folder.hpp"

namespace orrery {
namespace {

using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;
using Bytes = std::vector<std::uint8_t>;

void Append(Bytes& out, std::initializer_list<int> values) {
    for (int v : values)
        out.push_back(static_cast<std::uint8_t>(v));
}
void AppendText(Bytes& out, const std::string& text) {
    out.insert(out.end(), text.begin(), text.end());
}

// The file as the record table lays it out, written out by hand.
Bytes ExpectedFile(bool volume, bool place, bool cam) {
    const std::string library = "Orrery, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
    Bytes b;
    Append(b, {0x00, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0});
    Append(b, {0x0C, 2, 0, 0, 0, static_cast<int>(library.size())});
    AppendText(b, library);
    Append(b, {0x05, 1, 0, 0, 0, 4});
    AppendText(b, "Save");
    Append(b, {3, 0, 0, 0, 8});
    AppendText(b, "volumeOn");
    Append(b, {17});
    AppendText(b, "placeTutorialDone");
    Append(b, {15});
    AppendText(b, "camTutorialDone");
    Append(b, {0, 0, 0, 1, 1, 1, 2, 0, 0, 0});
    Append(b, {volume, place, cam});
    Append(b, {0x0B});
    return b;
}

class SettingsFile : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::Clear();
        SetLive(true, false, false);
    }
    void TearDown() override { SetLive(true, false, false); }

    static void SetLive(bool volume, bool place, bool cam) {
        Globals::volumeOn = volume;
        GameScript::placeTutorialDone = place;
        GameScript::camTutorialDone = cam;
    }
    static void ExpectLive(bool volume, bool place, bool cam) {
        EXPECT_EQ(Globals::volumeOn, volume);
        EXPECT_EQ(GameScript::placeTutorialDone, place);
        EXPECT_EQ(GameScript::camTutorialDone, cam);
    }
    std::string File() const { return folder.path() + "/persistent/gamesave.save"; }

    testing::TempDataDir folder;
};

TEST_F(SettingsFile, EveryCombinationIsWrittenAsTheRecordTableGivesIt) {
    for (int bits = 0; bits < 8; ++bits) {
        bool volume = bits & 1, place = bits & 2, cam = bits & 4;
        SetLive(volume, place, cam);
        SaveSettings();
        Bytes written = ReadBytes(File());
        Bytes expected = ExpectedFile(volume, place, cam);
        ASSERT_EQ(written.size(), expected.size()) << bits;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(written[i], expected[i]) << "combination " << bits << ", byte " << i;
        }
        SetLive(!volume, !place, !cam);
        LoadSettings();
        ExpectLive(volume, place, cam);
    }
    EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(SettingsFile, TwoSavesOfTheSameValuesAreIdentical) {
    SetLive(false, true, false);
    SaveSettings();
    Bytes first = ReadBytes(File());
    SaveSettings();
    EXPECT_EQ(ReadBytes(File()), first);
}

TEST_F(SettingsFile, FirstRunWithoutAFileKeepsTheStartUpValuesAndTheFirstSaveMakesIt) {
    LoadSettings();
    ExpectLive(true, false, false);
    EXPECT_FALSE(std::filesystem::exists(folder.path() + "/persistent"));
    Globals::volumeOn = false;
    SaveSettings();
    EXPECT_EQ(ReadBytes(File()), ExpectedFile(false, false, false));
    EXPECT_TRUE(Log::Lines().empty());
}

// A save that rewrote the file in place would change what an older link to it shows; one
// that writes beside it and renames leaves the old file whole until the new one is complete.
TEST_F(SettingsFile, ASaveReplacesTheFileWholeAndLeavesNothingBeside) {
    Bytes old(3000, 0x41);
    WriteBytes(File(), old);
    std::string link = folder.path() + "/old-settings";
    ASSERT_EQ(::link(File().c_str(), link.c_str()), 0);
    SetLive(true, true, true);
    SaveSettings();
    EXPECT_EQ(ReadBytes(File()), ExpectedFile(true, true, true));
    EXPECT_EQ(ReadBytes(link), old);
    EXPECT_EQ(testing::Entries(folder.path() + "/persistent"),
              std::vector<std::string>{"gamesave.save"});
}

TEST_F(SettingsFile, AFolderThatCannotBeWrittenIsLoggedAndTheLiveValuesStand) {
    testing::WriteText(folder.path() + "/blocker", "a file where a folder should be");
    Application::persistentDataPath = folder.path() + "/blocker/orrery";
    SetLive(false, true, false);
    SaveSettings();
    ExpectLive(false, true, false);
    ASSERT_EQ(Log::Lines().size(), 1u);
    EXPECT_NE(Log::Lines()[0].find("settings not saved"), std::string::npos) << Log::Lines()[0];
}

// A disk that fills part way through a save, at each point a write can fail: the old file
// stays whole, nothing half-made is left beside it, the warning names the cause and the live
// values stand. A folder that exists but takes no new file fails the same way.
TEST_F(SettingsFile, AFullDiskOrAFolderThatTakesNoFileLeavesTheOldFileWhole) {
    struct Case {
        const char* name;
        long bytesAccepted;  // before the disk is full; -1: the folder refuses new files
        const char* cause;
    };
    const Case cases[] = {
        {"nothing written", 0, "No space left on device"},
        {"part written", 40, "No space left on device"},
        {"folder refuses files", -1, "cannot create a file beside"},
    };
    const Bytes old = ExpectedFile(false, false, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log::Clear();
        WriteBytes(File(), old);
        long room = c.bytesAccepted;
        Files::writeHook = [&room](int fd, const void* data, std::size_t size) -> long {
            if (room <= 0) {
                errno = ENOSPC;
                return -1;
            }
            long n = std::min(room, static_cast<long>(size));
            room -= n;
            return ::write(fd, data, static_cast<std::size_t>(n));
        };
        // The process's own entry in /proc is a folder no one, root included, can add to.
        if (c.bytesAccepted < 0) Application::persistentDataPath = "/proc/self";
        SetLive(true, true, true);
        SaveSettings();
        Files::writeHook = nullptr;
        Application::persistentDataPath = folder.path() + "/persistent";
        ExpectLive(true, true, true);
        EXPECT_EQ(ReadBytes(File()), old);
        EXPECT_EQ(testing::Entries(folder.path() + "/persistent"),
                  std::vector<std::string>{"gamesave.save"});
        ASSERT_EQ(Log::Lines().size(), 1u);
        EXPECT_NE(Log::Lines()[0].find("settings not saved"), std::string::npos);
        EXPECT_NE(Log::Lines()[0].find(c.cause), std::string::npos) << Log::Lines()[0];
    }
}

TEST_F(SettingsFile, ARunWithoutFoldersWritesNothing) {
    Application::persistentDataPath.clear();
    SaveSettings();
    LoadSettings();
    EXPECT_TRUE(testing::Entries(folder.path()).empty());
    ExpectLive(true, false, false);
}

TEST_F(SettingsFile, AnyLibraryNameIsAccepted) {
    for (const std::string& name :
         {std::string(), std::string("Assembly-CSharp, Version=0.0.0.0"), std::string(300, 'n')}) {
        Bytes b = ExpectedFile(false, true, true);
        Bytes named(b.begin(), b.begin() + 22);
        // Lengths of 128 and more take a second byte, low seven bits first.
        if (name.size() >= 128) {
            Append(named, {static_cast<int>((name.size() & 0x7F) | 0x80),
                           static_cast<int>(name.size() >> 7)});
        } else {
            Append(named, {static_cast<int>(name.size())});
        }
        AppendText(named, name);
        named.insert(named.end(), b.begin() + 23 + 61, b.end());
        DecodedSave decoded = DecodeSave(named);
        ASSERT_TRUE(decoded.save) << decoded.error;
        EXPECT_EQ(decoded.libraryName, name);
        EXPECT_FALSE(decoded.save->volumeOn);
        EXPECT_TRUE(decoded.save->placeTutorialDone);
        EXPECT_TRUE(decoded.save->camTutorialDone);
    }
}

// Offsets into the valid file: header 0-16, library record 17-83 (name from 23), class
// record 84-150, values 151-153, message end 154.
struct Damage {
    const char* what;
    std::function<void(Bytes&)> apply;
};

void Set(Bytes& b, std::size_t at, std::initializer_list<int> values) {
    for (int v : values)
        b.at(at++) = static_cast<std::uint8_t>(v);
}
void Splice(Bytes& b, std::size_t at, std::size_t erase, std::initializer_list<int> insert) {
    b.erase(b.begin() + static_cast<std::ptrdiff_t>(at),
            b.begin() + static_cast<std::ptrdiff_t>(at + erase));
    Bytes added;
    Append(added, insert);
    b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), added.begin(), added.end());
}

const std::vector<Damage>& DamagedInputs() {
    static const std::vector<Damage> cases = {
        {"empty file", [](Bytes& b) { b.clear(); }},
        {"byte after the message end", [](Bytes& b) { b.push_back(0); }},
        {"header record type", [](Bytes& b) { Set(b, 0, {0x01}); }},
        {"root id", [](Bytes& b) { Set(b, 1, {2}); }},
        {"header id",
         [](Bytes& b) {
             Set(b, 5, {0, 0, 0, 0});
         }},
        {"major version", [](Bytes& b) { Set(b, 9, {2}); }},
        {"minor version", [](Bytes& b) { Set(b, 13, {1}); }},
        {"library record type", [](Bytes& b) { Set(b, 17, {0x0D}); }},
        {"library id", [](Bytes& b) { Set(b, 18, {3}); }},
        {"library name longer than the file", [](Bytes& b) { Set(b, 22, {0x7F}); }},
        {"library name of 2^31-1 bytes",
         [](Bytes& b) {
             Splice(b, 22, 1, {0xFF, 0xFF, 0xFF, 0xFF, 0x07});
         }},
        {"length with a fifth byte too large",
         [](Bytes& b) {
             Splice(b, 22, 1, {0x80, 0x80, 0x80, 0x80, 0x08});
         }},
        {"length that never ends",
         [](Bytes& b) {
             Splice(b, 22, 1, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
         }},
        {"class record without types", [](Bytes& b) { Set(b, 84, {0x04}); }},
        {"object id", [](Bytes& b) { Set(b, 85, {5}); }},
        {"class name case", [](Bytes& b) { Set(b, 90, {'s'}); }},
        {"class name shorter",
         [](Bytes& b) {
             Splice(b, 89, 5, {3, 'S', 'a', 'v'});
         }},
        {"member count 2", [](Bytes& b) { Set(b, 94, {2}); }},
        {"member count -1",
         [](Bytes& b) {
             Set(b, 94, {0xFF, 0xFF, 0xFF, 0xFF});
         }},
        {"member count huge",
         [](Bytes& b) {
             Set(b, 94, {0xFF, 0xFF, 0xFF, 0x7F});
         }},
        {"member name", [](Bytes& b) { Set(b, 99, {'V'}); }},
        {"member names swapped",
         [](Bytes& b) {
             Bytes swapped(b.begin(), b.begin() + 107);
             swapped.insert(swapped.end(), b.begin() + 125, b.begin() + 141);
             swapped.insert(swapped.end(), b.begin() + 107, b.begin() + 125);
             swapped.insert(swapped.end(), b.begin() + 141, b.end());
             b = swapped;
         }},
        {"member of string type", [](Bytes& b) { Set(b, 142, {1}); }},
        {"member of Byte type", [](Bytes& b) { Set(b, 146, {2}); }},
        {"class's library id", [](Bytes& b) { Set(b, 147, {9}); }},
        {"Boolean value 2", [](Bytes& b) { Set(b, 152, {2}); }},
        {"Boolean value 0xFF", [](Bytes& b) { Set(b, 151, {0xFF}); }},
        {"missing message end", [](Bytes& b) { Set(b, 154, {0x0A}); }},
        {"text file",
         [](Bytes& b) {
             b.assign({'h', 'e', 'l', 'l', 'o', '\n'});
         }},
        {"PNG signature",
         [](Bytes& b) {
             b.assign({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A});
         }},
        {"other class with one Int32 member",
         [](Bytes& b) {
             Bytes other(b.begin(), b.begin() + 84);
             Append(other, {0x05, 1, 0, 0, 0, 8});
             AppendText(other, "Settings");
             Append(other, {1, 0, 0, 0, 5});
             AppendText(other, "level");
             Append(other, {0, 8, 2, 0, 0, 0, 7, 0, 0, 0, 0x0B});
             b = other;
         }},
        {"bigger than any settings file", [](Bytes& b) { b.resize(1 << 20, 0); }},
    };
    return cases;
}

TEST_F(SettingsFile, DamagedAndForeignFilesChangeNothing) {
    Bytes valid = ExpectedFile(false, true, false);
    for (const Damage& damage : DamagedInputs()) {
        Bytes bytes = valid;
        damage.apply(bytes);
        EXPECT_FALSE(DecodeSave(bytes).save) << damage.what;
        WriteBytes(File(), bytes);
        Log::Clear();
        SetLive(true, false, true);
        LoadSettings();
        ExpectLive(true, false, true);
        EXPECT_EQ(ReadBytes(File()), bytes) << damage.what << ": the reader changed the file";
        EXPECT_EQ(Log::Lines().size(), 1u) << damage.what;
    }
}

TEST_F(SettingsFile, EveryTruncationIsRejected) {
    Bytes valid = ExpectedFile(false, true, false);
    for (std::size_t length = 0; length < valid.size(); ++length) {
        DecodedSave decoded = DecodeSave(std::span(valid.data(), length));
        EXPECT_FALSE(decoded.save) << length;
        EXPECT_FALSE(decoded.error.empty()) << length;
    }
    EXPECT_TRUE(DecodeSave(valid).save);
}

TEST_F(SettingsFile, AFolderInPlaceOfTheFileIsIgnored) {
    std::filesystem::create_directories(File());
    LoadSettings();
    ExpectLive(true, false, false);
    Globals::volumeOn = false;
    SaveSettings();
    EXPECT_TRUE(std::filesystem::is_directory(File()));
    EXPECT_EQ(testing::Entries(folder.path() + "/persistent"),
              std::vector<std::string>{"gamesave.save"});
}

}  // namespace
}  // namespace orrery
