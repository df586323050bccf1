// What the soak checks after every frame: the engine's handles, lookups and objects agree with one
// another, the game-state record moves only as the game's rules allow, and no "error:" line appears
// but the few that scene content causes on purpose. Knows the rules, not the player.
#pragma once

#include "core/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneFile.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace soak {

// The real scene files, counting the scenes built, so that a frame knows it follows a load.
class CountingScenes : public platform::SceneSource {
  public:
    CountingScenes(const platform::Engine& engine, std::string assetsDir)
        : files_(engine, engine.registry(), std::move(assetsDir)) {}
    std::unique_ptr<platform::PreparedScene> prepare(int index) override { return files_.prepare(index); }
    void build(platform::Engine& engine, int index, platform::PreparedScene& scene) override {
        files_.build(engine, index, scene);
        ++builds_;
    }
    long builds() const { return builds_; }

  private:
    platform::SceneFiles files_;
    long builds_ = 0;
};

// One broken rule: what, and where.
struct Violation {
    std::string message;
};

class Invariants {
  public:
    explicit Invariants(const CountingScenes& scenes) : scenes_(scenes) {}

    // Call once before the first frame of an engine (after its first scene load), then after every
    // frame. Returns the first broken rule of the frame, if any. Error lines are collected, not
    // returned: see errors().
    void start(platform::Engine& engine);
    std::optional<Violation> afterFrame(platform::Engine& engine);

    // Error lines not explained by scene content, by text, with the count and the first frame seen.
    struct Seen {
        long count = 0;
        std::string first;                // "frame N (scene S)"
        std::vector<std::string> context; // what the player did before the first one
    };
    const std::map<std::string, Seen>& errors() const { return errors_; }
    // Gives the error lines first seen in the last frame what the player did before them.
    void setContext(const std::vector<std::string>& actions);
    const std::map<std::string, Seen>& expectedErrors() const { return expected_; }
    long framesChecked() const { return frames_; }
    // Scene numbers that frames ran in.
    const std::set<int>& scenesSeen() const { return scenesSeen_; }
    long handlesChecked() const { return handlesChecked_; }
    long lookupsChecked() const { return lookupsChecked_; }

  private:
    struct State {
        bool check, A, B, C, D, E, F, EggA, EggB, Anim;
        int32_t Pipe1, Cake, cream, CountRay;
    };
    struct Tracked {
        platform::ObjectRef handle;
        std::weak_ptr<platform::Object> life;
        const platform::Object* object;
        std::string name;
    };
    static State read();
    std::optional<Violation> objects(platform::Engine& engine, const std::string& where);
    std::optional<Violation> rules(const State& before, const State& after, int scene, bool fresh,
                                   const std::string& where);
    void logLines(platform::Engine& engine, const std::string& where);

    const CountingScenes& scenes_;
    State state_{};
    int scene_ = -1;
    long builds_ = 0;
    bool fresh_ = true;
    std::vector<Tracked> tracked_;
    std::unordered_set<const platform::Object*> known_;
    std::unordered_set<std::string> goneNames_; // names of objects that went, looked up once more
    std::map<std::string, Seen> errors_, expected_;
    std::set<int> scenesSeen_;
    long frames_ = 0, handlesChecked_ = 0, lookupsChecked_ = 0;
};

} // namespace soak
