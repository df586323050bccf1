// Shared fixture of the game's tests: an engine with the platform and game components registered,
// the real scene files loaded by build index (small stand-in texts may replace missing ones), and
// helpers to run frames, press, drag and release at world points, play a script and read the log;
// also the run scripts' texts and a closeness check of points.
#pragma once

#include "ads/AdsHandler.h"
#include "app/Startup.h"
#include "backend/headless/HeadlessRunner.h"
#include "core/GameManager.h"
#include "game/GameComponents.h"
#include "platform/core/Dump.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneFile.h"
#include "platform/driver/Script.h"
#include "platform/media/Sound.h"
#include "platform/services/Ads.h"
#include "support/FakeAds.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

namespace gametest {

// The text of a script of tests/runs/ (the scripts that the whole-scene runs of the binary play);
// a missing or empty file fails the test.
inline std::string runScript(const std::string& name) {
    std::ifstream in(std::string(CUPCAKE_ASSETS_DIR) + "/../tests/runs/" + name);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_FALSE(text.str().empty()) << "no script " << name;
    return text.str();
}

// Each coordinate within the tolerance; `what` names the case in a failure.
inline void expectNear(platform::Vec3 actual, platform::Vec3 expected, const std::string& what,
                       float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// The real scene files, except the build indices given a stand-in text.
class StandInScenes : public platform::SceneSource {
  public:
    StandInScenes(const platform::Engine& engine, std::string assetsDir)
        : files_(engine, engine.registry(), assetsDir) {}

    void set(int index, std::string text) { standIns_[index] = std::move(text); }
    std::unique_ptr<platform::PreparedScene> prepare(int index) override {
        auto it = standIns_.find(index);
        if (it == standIns_.end()) return files_.prepare(index);
        return files_.prepareText(it->second, "stand-in scene " + std::to_string(index));
    }
    void build(platform::Engine& engine, int index, platform::PreparedScene& scene) override {
        files_.build(engine, index, scene);
    }
    platform::SceneFiles& files() { return files_; }

  private:
    platform::SceneFiles files_;
    std::map<int, std::string> standIns_;
};

class GameFixture : public ::testing::Test {
  protected:
    platform::Engine engine;
    // Tests build and poke at a world between frames.
    platform::Engine::Scope current{engine};

    GameFixture() {
        app::registerGame(engine.registry());
        game::GameManager::discardForTests();
        engine.system<platform::Audio>().loadClips(CUPCAKE_SOUNDS_DIR);
        game::AdsHandler::discardForTests();
        auto source = std::make_unique<StandInScenes>(engine, CUPCAKE_ASSETS_DIR);
        scenes_ = source.get();
        engine.setSceneSource(std::move(source));
    }

    // --- scenes ---
    // Loads the scene now, from its file or its stand-in; a bad file fails the test.
    void load(int index) {
        try {
            engine.loadSceneNow(index);
        } catch (const std::exception& e) {
            FAIL() << "scene " << index << " did not load: " << e.what();
        }
    }
    void standIn(int index, std::string text) { scenes_->set(index, std::move(text)); }
    // A stand-in used only while the real file of that index does not exist yet.
    void standInWhenMissing(int index, std::string text) {
        if (!sceneFileExists(index)) standIn(index, std::move(text));
    }
    bool sceneFileExists(int index) const {
        try {
            return std::filesystem::exists(scenes_->files().fileFor(index));
        } catch (const std::exception&) {
            return false;
        }
    }

    // Test fakes of both advert services; install before the first load.
    platform::FakeAdverts& useFakeAds() {
        fakeAds_ = std::make_shared<platform::FakeAdverts>();
        engine.system<platform::AdvertServices>().install(fakeAds_, fakeAds_);
        return *fakeAds_;
    }

    // --- time and input ---
    void frames(long n) {
        for (long i = 0; i < n; ++i)
            step(input_.held, false);
    }
    // The frames of that much game time at 60 per second.
    void run(double seconds) { frames(std::lround(seconds / platform::Engine::kFrameSeconds)); }
    // Runs frames until the frame whose game time is `seconds` has run (the first frame after a
    // load runs at the time of the load).
    void runUntil(double seconds) {
        while (engine.time() <= seconds + 1e-9)
            step(input_.held, false);
    }
    // Pointer pressed at a world point (one frame), moved there while held (one frame), released.
    void press(platform::Vec3 world) { at(world), step(true, false); }
    void drag(platform::Vec3 world) { at(world), step(true, false); }
    void release() { step(false, false); }
    void tap(platform::Vec3 world) { press(world), release(); }
    // Back key down in one frame and up in the next.
    void pressBack() { step(input_.held, true), step(input_.held, false); }
    void holdBack(double seconds) {
        for (long i = std::lround(seconds / platform::Engine::kFrameSeconds); i > 0; --i)
            step(input_.held, true);
        step(input_.held, false);
    }
    // Plays a script text to its end as the headless game would; a bad line fails the test.
    void play(std::string_view text) {
        try {
            platform::ScriptPlayer player(platform::Script::parse(text, "test script", engine.registry()));
            backend::runHeadless(engine, backend::HeadlessRun{&player, std::nullopt});
        } catch (const std::exception& e) {
            FAIL() << e.what();
        }
        input_ = engine.input();
    }

    // --- reading ---
    platform::ObjectRef find(std::string_view name) const { return engine.find(name); }
    const std::vector<std::string>& log() { return engine.log().lines(); }
    bool logged(std::string_view text) { return engine.log().contains(text); }
    long logCount(std::string_view text) { return std::ranges::count(log(), std::string(text)); }
    nlohmann::json dump() { return platform::makeDump(engine); }
    // Number of objects of the loaded scenes with that name, active or not.
    int countNamed(std::string_view name) const {
        int n = 0;
        engine.forEachObject([&](const platform::Object& o) { n += o.name() == name; });
        return n;
    }

  private:
    void at(platform::Vec3 world) {
        platform::Vec3 screen = engine.camera().worldToScreen(world);
        input_.x = screen.x, input_.y = screen.y;
    }
    void step(bool held, bool back) {
        input_ = input_.next(held, back);
        if (input_.released) engine.app().setCursorVisible(true);
        engine.tick(input_);
    }

    StandInScenes* scenes_ = nullptr;
    std::shared_ptr<platform::FakeAdverts> fakeAds_;
    platform::Input input_;
};

} // namespace gametest
