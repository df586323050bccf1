// The player's settings: their text read leniently (a bad text is never an error), the file kept
// between runs through a temporary file and a rename, the App's loading and saving with its one
// debug line, the desktop's config folder, and the switches reaching the sound device per group.
#include "platform/services/PlayerSettings.h"
#include "platform/core/Engine.h"
#include "platform/media/Sound.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

namespace {

using namespace platform;
namespace fs = std::filesystem;

// These tests climb from plain text to a running engine. Parsing and printing are checked first on
// their own, then an App over a real file in a temporary folder, then the path built from
// environment variables, and last the volumes that reach a recording sound device. A table row
// pairs a file's text with the settings it must give, or nullopt, and the exact problem text. The
// file tests share one list of debug lines that every opened App adds to, so a test clears it
// before the step whose lines it wants to see.
struct Text {
    const char* name;
    const char* text;
    std::optional<PlayerSettings> expected;
    const char* problem = "";
};

class PlayerSettingsText : public ::testing::TestWithParam<Text> {};

TEST_P(PlayerSettingsText, ReadsWhatItCanAndNamesWhatItCannot) {
    // The problem starts empty and a good row's expected problem is empty too, so a text that
    // reads well must also leave no complaint behind.
    const Text& t = GetParam();
    std::string problem;
    EXPECT_EQ(parsePlayerSettings(t.text, problem), t.expected);
    EXPECT_EQ(problem, t.problem);
}

// A key left out keeps its default of true: {"music": false} gives effects true and music false.
// The last argument turns each row's name into the test's name, so names must be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerSettingsText,
    ::testing::Values(Text{"Both", R"({"effects": false, "music": true})", PlayerSettings{false, true}},
                      Text{"MissingKeysKeepDefaults", R"({"music": false})", PlayerSettings{true, false}},
                      Text{"OtherKeysIgnored", R"({"effects": true, "later": 3})", PlayerSettings{}},
                      Text{"Corrupt", R"({"effects": fa)", std::nullopt, "not valid JSON"},
                      Text{"Empty", "", std::nullopt, "not valid JSON"},
                      Text{"NotAnObject", "[true]", std::nullopt, "not a JSON object"},
                      Text{"WrongType", R"({"music": "off"})", std::nullopt,
                           "\"music\" is not true or false"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlayerSettingsText, WrittenTextReadsBack) {
    std::string problem;
    // A failed parse gives an empty optional, which equals no settings value, so this one
    // comparison checks both that the text was accepted and that it kept its values.
    for (PlayerSettings s :
         {PlayerSettings{true, true}, PlayerSettings{false, true}, PlayerSettings{true, false}})
        EXPECT_EQ(parsePlayerSettings(playerSettingsText(s), problem), s);
}

class PlayerSettingsFiles : public ::testing::Test {
  protected:
    // The process id and the test's name keep runs going on side by side out of each other's
    // files.
    fs::path dir =
        fs::temp_directory_path() / ("cupcake-settings-" + std::to_string(::getpid()) + "-" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The inner folder is not made here, so a save has to create it before it can write.
    std::string path = (dir / "cupcake" / "settings.json").string();
    std::vector<std::string> lines;

    // Clears what a run that was cut short may have left; the folder itself stays missing until a
    // test or a save makes it.
    void SetUp() override { fs::remove_all(dir); }
    void TearDown() override { fs::remove_all(dir); }

    // An App reading the file, its debug lines kept in `lines`.
    std::unique_ptr<App> open() {
        auto app = std::make_unique<App>();
        // The logger holds a pointer to this fixture, so the App must not outlive the test.
        app->usePlayerSettingsStore(std::make_unique<PlayerSettingsFile>(path),
                                    [this](const std::string& line) { lines.push_back(line); });
        return app;
    }
    void write(const std::string& text) {
        // An output stream creates a file but not its folders, so they must exist first.
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path) << text;
    }
};

TEST_F(PlayerSettingsFiles, MissingOrCorruptMeansDefaultsAndOneDebugLine) {
    EXPECT_EQ(open()->playerSettings(), PlayerSettings{});
    EXPECT_EQ(lines, std::vector<std::string>{"player settings: none in " + path + ", using the defaults"});
    // Without this the next comparison would see the line of the missing file as well.
    lines.clear();
    write("{\"effects\": ");
    EXPECT_EQ(open()->playerSettings(), PlayerSettings{});
    EXPECT_EQ(lines,
              std::vector<std::string>{"player settings: " + path + ": not valid JSON, using the defaults"});
}

TEST_F(PlayerSettingsFiles, AChangeIsSavedWholeAndReadByTheNextRun) {
    auto first = open();
    first->setPlayerSettings({.effects = false, .music = true});
    // The second save finds the first one's file in place and has to replace it.
    first->setPlayerSettings({.effects = false, .music = false});
    EXPECT_FALSE(fs::exists(path + ".tmp")) << "the temporary file is renamed over the file";
    // Drops the line about the missing file that the first App logged on opening.
    lines.clear();
    EXPECT_EQ(open()->playerSettings(), (PlayerSettings{false, false}));
    EXPECT_TRUE(lines.empty());
}

TEST_F(PlayerSettingsFiles, AFailedSaveIsOneLineAndTheChangeHoldsForTheRun) {
    // The folder the file would go in is a file: nothing can be written there.
    fs::create_directories(dir);
    // With a plain file under this name, the folder of the same name cannot be created.
    std::ofstream((dir / "cupcake").string()) << "in the way";
    auto app = open();
    lines.clear();
    app->setPlayerSettings({.effects = true, .music = false});
    // The new values stay in memory although the save failed.
    EXPECT_EQ(app->playerSettings(), (PlayerSettings{true, false}));
    ASSERT_EQ(lines.size(), 1u);
    // Only the start is compared, as the reason that follows may differ between systems.
    EXPECT_TRUE(lines[0].starts_with("player settings not saved to " + path + ": ")) << lines[0];
}

TEST_F(PlayerSettingsFiles, WithoutAStoreNothingIsReadOrWritten) {
    App app;
    // A null store is accepted: a change then touches no file and logs nothing.
    app.usePlayerSettingsStore(nullptr, [this](const std::string& line) { lines.push_back(line); });
    app.setPlayerSettings({.effects = false, .music = false});
    EXPECT_FALSE(fs::exists(dir));
    EXPECT_TRUE(lines.empty());
}

TEST(PlayerSettingsPath, UnderTheUsersConfigFolder) {
    // The environment belongs to the whole process, so the old values are kept to be put back.
    // They are copied into strings because a later setenv may invalidate what getenv returned.
    std::string oldConfig = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
    std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("XDG_CONFIG_HOME", "/tmp/conf", 1);
    ::setenv("HOME", "/home/grown", 1);
    EXPECT_EQ(defaultPlayerSettingsPath(), "/tmp/conf/cupcake/settings.json");
    ::setenv("XDG_CONFIG_HOME", "", 1);
    // An empty XDG_CONFIG_HOME counts as unset, so the path falls back to .config under HOME.
    EXPECT_EQ(defaultPlayerSettingsPath(), "/home/grown/.config/cupcake/settings.json");
    ::unsetenv("XDG_CONFIG_HOME");
    ::unsetenv("HOME");
    // With neither variable there is no folder to use, and the path is empty.
    EXPECT_EQ(defaultPlayerSettingsPath(), "");
    if (!oldConfig.empty()) ::setenv("XDG_CONFIG_HOME", oldConfig.c_str(), 1);
    if (!oldHome.empty()) ::setenv("HOME", oldHome.c_str(), 1);
}

// Records the volume the device was last given for each source.
class VolumeDevice final : public AudioDevice {
  public:
    // Refers to the test's own map, so the values can be read after the engine has taken ownership
    // of the device.
    std::map<int, float>& volumes;
    explicit VolumeDevice(std::map<int, float>& v) : volumes(v) {}
    void play(int source, const std::string&, double, bool, float volume) override {
        volumes[source] = volume;
    }
    void pause(int) override {}
    // A stopped source leaves the map, so comparing the whole map also shows which sources are
    // still held.
    void stop(int source) override { volumes.erase(source); }
    void setVolume(int source, float volume) override { volumes[source] = volume; }
};

TEST(PlayerSettingsSound, EachSwitchSilencesOnlyItsGroupAtOnceAndLater) {
    std::map<int, float> volumes; // outlives the engine, whose sources stop as it goes
    Engine engine;
    engine.system<Audio>().setDevice(std::make_unique<VolumeDevice>(volumes));
    engine.system<Audio>().clips().set("music", 16, true);
    engine.system<Audio>().clips().set("pop", 0.3, false);
    auto source = [&](const char* clip, float volume, SoundChannel channel) {
        SoundSource& s = engine.create(clip)->add<SoundSource>();
        s.clip = clip;
        s.channel = channel;
        s.setVolume(volume);
        return &s;
    };
    SoundSource* music = source("music", 1, SoundChannel::Music);
    SoundSource* pop = source("pop", 0.5f, SoundChannel::Effects);
    engine.tick({});
    music->play();
    pop->play();
    // The music is source 1 and the pop source 2 in every check below.
    EXPECT_EQ(volumes, (std::map<int, float>{{1, 1.0f}, {2, 0.5f}}));

    // No tick follows: the switch has to reach sources that are already playing at once.
    engine.app().setPlayerSettings({.effects = false, .music = true});
    EXPECT_EQ(volumes, (std::map<int, float>{{1, 1.0f}, {2, 0.0f}}));
    pop->play();
    EXPECT_EQ(volumes[2], 0.0f) << "an effect started while effects are off is silent";
    engine.app().setPlayerSettings({.effects = true, .music = false});
    // The pop returns to its own 0.5, not to full volume, while the music drops to 0.
    EXPECT_EQ(volumes, (std::map<int, float>{{1, 0.0f}, {2, 0.5f}}));
    // A volume set while the group is off is remembered by the source, but the device still gets
    // 0.
    music->setVolume(0.3f);
    EXPECT_EQ(volumes[1], 0.0f);
    engine.app().setPlayerSettings({});
    EXPECT_FLOAT_EQ(volumes[1], 0.3f) << "the source's own volume comes back with the switch";
    EXPECT_EQ(soundGroupOf(SoundChannel::Jingle), SoundGroup::Music) << "jingles follow the music switch";
}

} // namespace
