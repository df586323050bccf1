// The whole game played by the built-in player, in process and as the real binary on the headless
// backend, both checked on their log and dump alike: every scene in order, each scene's completion
// line before its forward press, the adverts at their moments, the eaten and restored cupcake, and
// no error line. Also how the player stops when the game does not answer.
#include "autoplay/Autoplay.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using gametest::GameFixture;

// Game time the whole run may take; the player needs about a minute and a half of it.
constexpr uint64_t kLongestRun = 60 * 60 * 6;

struct Line {
    int scene;
    std::string text;
};

// Lines written as "<seconds> <scene> <text>".
std::vector<Line> readLog(const std::string& text) {
    std::vector<Line> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        size_t a = line.find(' '), b = line.find(' ', a + 1);
        if (a == std::string::npos || b == std::string::npos) {
            ADD_FAILURE() << "log line without time and scene: " << line;
            continue;
        }
        lines.push_back({std::stoi(line.substr(a + 1, b - a - 1)), line.substr(b + 1)});
    }
    return lines;
}

// Index of the first line from `from` on with that text (or that start) in that scene; -1 if none.
long lineAt(const std::vector<Line>& lines, std::string_view text, int scene, long from = 0,
            bool prefix = false) {
    for (long i = std::max(from, 0L); i < long(lines.size()); ++i) {
        const Line& l = lines[size_t(i)];
        if (l.scene == scene && (prefix ? l.text.starts_with(text) : l.text == text)) return i;
    }
    return -1;
}

long count(const std::vector<Line>& lines, std::string_view text, int scene) {
    return std::ranges::count_if(lines, [&](const Line& l) { return l.text == text && l.scene == scene; });
}

const nlohmann::json* objectNamed(const nlohmann::json& dump, std::string_view name) {
    for (const auto& o : dump["objects"])
        if (o["name"] == name) return &o;
    return nullptr;
}

// The checks of a whole run from the title, on its log and its dump at the end.
void checkWholeRun(const std::vector<Line>& lines, const nlohmann::json& dump) {
    for (const Line& l : lines)
        EXPECT_FALSE(l.text.starts_with("error:")) << "scene " << l.scene << ": " << l.text;

    // Each scene is entered after the one before it and left by its forward button only once its
    // task was done (the line it writes then, where it writes one).
    struct Done {
        const char* line;
        bool prefix;
    };
    const Done done[7] = {{nullptr, false},  {"Chamach", false}, {"Collide", true},     {nullptr, false},
                          {"Cake=2", false}, {"Lof", false},     {"DOne Sprite", false}};
    long previous = -1;
    for (int scene = 0; scene <= 6; ++scene) {
        SCOPED_TRACE("scene " + std::to_string(scene));
        long entered = lineAt(lines, "autoplay: scene " + std::to_string(scene), scene);
        ASSERT_GT(entered, previous) << "reached in order";
        long finished = entered;
        if (done[scene].line) {
            finished = lineAt(lines, done[scene].line, scene, entered, done[scene].prefix);
            EXPECT_GT(finished, entered) << done[scene].line;
        }
        const std::string forward = scene < 6 ? "autoplay: forward from scene " + std::to_string(scene)
                                              : "autoplay: finish in scene 6";
        EXPECT_GT(lineAt(lines, forward, scene, entered), finished) << forward;
        previous = entered;
    }
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().text, "autoplay: done");
    EXPECT_EQ(count(lines, "Started Toppings", 4), 4) << "a cupcake, a top, a character and a pattern";
    EXPECT_EQ(count(lines, "30ray", 5), 1);
    EXPECT_EQ(count(lines, "Started Toppings", 6), 4) << "horns, cream decoration, eyes and ears";
    // Six taps of three bites each, every bite gone at the restore, and one tap after it.
    EXPECT_EQ(count(lines, "EatScript Here", 6), 7 * 3);

    // An interstitial while leaving the kitchen and the oven and at the restore, a video on
    // entering the decoration scene.
    std::vector<int> opened;
    for (const Line& l : lines)
        if (l.text.starts_with("handler onInterstitialEvent---onAdOpened")) opened.push_back(l.scene);
    EXPECT_EQ(opened, (std::vector<int>{1, 3, 6}));
    const nlohmann::json& ads = dump["ads"];
    EXPECT_EQ(ads["bannerShown"], true);
    EXPECT_EQ(ads["interstitialsShown"], 3);
    EXPECT_EQ(ads["videosShown"], 1);

    EXPECT_EQ(dump["scene"], 6);
    EXPECT_EQ(dump["game"]["Cake"], 2);
    EXPECT_EQ(dump["game"]["cream"], 2);
    const nlohmann::json* container = objectNamed(dump, "Container");
    ASSERT_TRUE(container);
    EXPECT_EQ((*container)["children"], 3) << "the bites of the tap after the restore";
    const nlohmann::json* eatAgain = objectNamed(dump, "EatAgain");
    ASSERT_TRUE(eatAgain);
    EXPECT_EQ((*eatAgain)["scale"], (nlohmann::json{0.5, 0.5, 0.5}));
    EXPECT_EQ(dump["app"]["quit"], false);
}

class WholeGame : public GameFixture {
  protected:
    WholeGame() : sink_(open_memstream(&text_, &size_)) { engine.log().setSink(sink_, false); }
    ~WholeGame() override {
        engine.log().setSink(nullptr, false);
        std::fclose(sink_);
        std::free(text_);
    }

    // Plays from the given scene to the player's end, as the headless game does; returns its log as
    // the command line writes it.
    std::vector<Line> playFrom(int scene, game::Autoplay& player) {
        load(scene);
        try {
            backend::runHeadless(engine, backend::HeadlessRun{&player, kLongestRun});
        } catch (const platform::ContentError& e) {
            ADD_FAILURE() << e.what();
        }
        std::fflush(sink_);
        return readLog(std::string(text_, size_));
    }

  private:
    char* text_ = nullptr;
    size_t size_ = 0;
    std::FILE* sink_;
};

TEST_F(WholeGame, PlayerGoesFromTheTitleToTheLastBite) {
    game::Autoplay player;
    std::vector<Line> lines = playFrom(0, player);
    EXPECT_TRUE(player.finished());
    EXPECT_EQ(player.scenesEntered(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    checkWholeRun(lines, dump());
}

TEST_F(WholeGame, PlayerStartsFromAnyScene) {
    game::GameManager::Instance().Cake = 1;
    game::Autoplay player;
    playFrom(5, player);
    EXPECT_TRUE(player.finished());
    EXPECT_EQ(player.scenesEntered(), (std::vector<int>{5, 6}));
    EXPECT_EQ(engine.log().errorCount(), 0);
}

TEST_F(WholeGame, PlayerStopsNamingTheSceneAndTheStepWhenTheGameDoesNotAnswer) {
    // A title without its play button: the player waits for it and gives up.
    standIn(0, R"({"objects": [{"name": "Layer"}]})");
    game::Autoplay player(game::Autoplay::Settings{.patience = 2});
    load(0);
    try {
        backend::runHeadless(engine, backend::HeadlessRun{&player, 600});
        FAIL() << "the player went on";
    } catch (const platform::ContentError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "autoplay: scene 0: waited 2 s for \"Play\" to stand still where a press reaches it");
    }
}

// The acceptance run: the real binary, beside this test program in the build folder.
TEST(AutoplayBinary, HeadlessRunPlaysTheWholeGameAndEndsWithStatusZero) {
    namespace fs = std::filesystem;
    fs::path binary = fs::read_symlink("/proc/self/exe").parent_path() / "cupcake";
    if (!fs::exists(binary)) GTEST_SKIP() << "no " << binary << " built";
    fs::path dir = fs::temp_directory_path() / ("cupcake-autoplay-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path log = dir / "autoplay.log", dumpFile = dir / "autoplay.json", err = dir / "stderr.txt";
    const std::string command = binary.string() + " --headless --autoplay --log " + log.string() +
                                " --dump " + dumpFile.string() + " 2> " + err.string();
    int status = std::system(command.c_str());
    auto slurp = [](const fs::path& p) {
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    ASSERT_EQ(status, 0) << command << "\n" << slurp(err);
    EXPECT_EQ(slurp(err), "");
    checkWholeRun(readLog(slurp(log)), nlohmann::json::parse(slurp(dumpFile)));
    fs::remove_all(dir);
}

} // namespace
