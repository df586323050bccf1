// Fixture of the batter tests: the shared game fixture with a recording audio device, readers of
// positions, angles and frames, drags that report the frame of a drop, and the real kitchen and oven
// files with small edits for the cases that need a scene to differ.
#pragma once

#include "batter/Drag.h"
#include "support/GameFixture.h"

#include "platform/media/Sound.h"
#include "platform/media/Sprite.h"
#include "platform/motion/SpriteAnimator.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace battertest {

using platform::Vec3;

// Notes every clip started on the device, so a sound played twice can be told from one played once.
class RecordingAudio : public platform::AudioDevice {
  public:
    explicit RecordingAudio(std::vector<std::string>& plays) : plays_(plays) {}
    void play(int, const std::string& clip, double offset, bool, float) override {
        if (offset == 0) plays_.push_back(clip);
    }
    void pause(int) override {}
    void stop(int) override {}
    void setVolume(int, float) override {}

  private:
    std::vector<std::string>& plays_;
};

// An angle brought into [0, 360), so -270 and 90 compare equal.
inline float wrapped(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a < 0) a += 360.0f;
    if (a > 359.999f) a = 0;
    return a;
}

class BatterFixture : public gametest::GameFixture {
  protected:
    static constexpr double kFrame = platform::Engine::kFrameSeconds;
    std::vector<std::string> plays;

    BatterFixture() { engine.system<platform::Audio>().setDevice(std::make_unique<RecordingAudio>(plays)); }

    Vec3 position(std::string_view name) { return find(name)->transform().position(); }
    Vec3 angles(std::string_view name) { return find(name)->transform().euler(); }
    Vec3 scale(std::string_view name) { return find(name)->transform().localScale(); }
    std::string frame(std::string_view name) { return find(name)->get<platform::Sprite>().frame(); }
    int order(std::string_view name) { return find(name)->get<platform::Sprite>().order; }
    platform::SoundSource& sound(std::string_view name) { return find(name)->get<platform::SoundSource>(); }
    bool draggable(std::string_view name) { return find(name)->tryGet<game::Drag>() != nullptr; }
    long played(std::string_view clip) { return std::ranges::count(plays, std::string(clip)); }
    // Plays of the sound object's clip (any of its variants).
    long playedBy(std::string_view name) {
        platform::SoundSource& s = sound(name);
        long n = played(s.clip);
        for (const std::string& v : s.variants)
            if (v != s.clip) n += played(v);
        return n;
    }
    // Plays of the kitchen's press sounds, all together.
    long pressPlays() {
        long n = 0;
        for (const char* s : {"Mi", "B", "F", "Su", "S", "Bu", "E"})
            n += playedBy(s);
        return n;
    }
    long errors() { return engine.log().errorCount(); }

    // Presses on the object where it stands (or at `grip` from its position); the pointer stays
    // held. Returns true when the press frame already took the object.
    bool grab(std::string_view name, Vec3 grip = {}) {
        held_ = find(name);
        dropped_.reset();
        pointer_ = position(name) + grip;
        double t = engine.time();
        press(pointer_);
        watch(t);
        return dropped_.has_value();
    }
    // Moves the held pointer to `to` in `steps` frames (one frame each, straight line). Returns the
    // game time of the frame in which the grabbed object lost its Drag component, if it has.
    std::optional<double> moveHeld(Vec3 to, int steps = 12) {
        Vec3 from = pointer_;
        for (int i = 1; i <= steps; ++i) {
            pointer_ = from + (to - from) * (float(i) / float(steps));
            double t = engine.time();
            drag(pointer_);
            watch(t);
        }
        return dropped_;
    }
    // Holds the pointer where it is for that many frames.
    void holdStill(int count) {
        for (int i = 0; i < count; ++i)
            drag(pointer_);
    }
    // Grabs, moves to `to` and releases; returns the time of the drop frame (fails without one).
    double pour(std::string_view name, Vec3 to, int steps = 12) {
        grab(name);
        auto dropped = moveHeld(to, steps);
        release();
        EXPECT_TRUE(dropped) << name << " was not taken on its way to (" << to.x << ", " << to.y << ")";
        return dropped.value_or(engine.time());
    }

    // The text of a real scene file after an edit.
    static std::string edited(const std::string& file, const std::function<void(nlohmann::json&)>& edit) {
        std::ifstream in(std::string(CUPCAKE_ASSETS_DIR) + "/scenes/" + file);
        nlohmann::json scene = nlohmann::json::parse(in);
        edit(scene);
        return scene.dump();
    }
    // The object of that name anywhere in a scene file's tree (nullptr when there is none).
    static nlohmann::json* objectIn(nlohmann::json& scene, const std::string& name) {
        std::function<nlohmann::json*(nlohmann::json&)> search =
            [&](nlohmann::json& list) -> nlohmann::json* {
            for (auto& o : list) {
                if (o["name"] == name) return &o;
                if (o.contains("children"))
                    if (auto* found = search(o["children"])) return found;
            }
            return nullptr;
        };
        return search(scene["objects"]);
    }
    // Takes the object (and what it carries) out of a scene file's tree.
    static void removeFrom(nlohmann::json& scene, const std::string& name) {
        std::function<bool(nlohmann::json&)> cut = [&](nlohmann::json& list) {
            for (auto it = list.begin(); it != list.end(); ++it) {
                if ((*it)["name"] == name) {
                    list.erase(it);
                    return true;
                }
                if (it->contains("children") && cut((*it)["children"])) return true;
            }
            return false;
        };
        ASSERT_TRUE(cut(scene["objects"])) << "no object " << name;
    }

  private:
    void watch(double t) {
        if (!dropped_ && held_ && !held_->tryGet<game::Drag>()) dropped_ = t;
    }
    platform::ObjectRef held_;
    std::optional<double> dropped_;
    Vec3 pointer_{};
};

// The kitchen as it is played: the second shelf can be placed by hand where its gate sends it.
class KitchenFixture : public BatterFixture {
  protected:
    void SetUp() override { load(1); }
    // Lets the opening slide of "A" end, then puts it where the first gate sends it.
    void shelfIn() {
        runUntil(2.1);
        find("A")->transform().setPosition({0.51f, 0, 0});
    }
    // Shows the eggs at full size, as the second gate does.
    void eggsIn() {
        find("Egg")->transform().setLocalScale({1, 1, 1});
        find("Egg1")->transform().setLocalScale({1, 1, 1});
    }
};

} // namespace battertest
