// Shared by the platform tests that fire scene-bound operations (animation events, button bindings):
// a component that writes down the calls it gets, and a resolver of object paths in one engine.
#pragma once

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

#include <string>
#include <vector>

namespace platformtest {

// hit() is written down as -1, the numbered operation as its number; fail() throws as an operation
// whose object has gone would.
struct CallRecorder : platform::Component {
    std::vector<int> calls;
    std::string missing; // the object that fail() names
    void hit() { calls.push_back(-1); }
    void number(int n) { calls.push_back(n); }
    void fail() { throw platform::MissingObject("no active object named \"" + missing + "\""); }
};

// Registers the recorder in the engine as typeName with the operations "hit", numberOp and "fail",
// and puts one on a new object "Holder".
inline CallRecorder& addCallRecorder(platform::Engine& engine, const std::string& typeName,
                                     const std::string& numberOp, const std::string& missing) {
    engine.registry()
        .add<CallRecorder>(typeName)
        .op("hit", &CallRecorder::hit)
        .op(numberOp, &CallRecorder::number)
        .op("fail", &CallRecorder::fail);
    CallRecorder& recorder = engine.create("Holder")->add<CallRecorder>();
    recorder.missing = missing;
    return recorder;
}

// Finds references by path among the engine's objects, as a scene file being built would.
struct PathResolver : platform::ReferenceResolver {
    platform::Engine& engine;
    explicit PathResolver(platform::Engine& e) : ReferenceResolver(e.registry()), engine(e) {}
    platform::ObjectRef resolve(const std::string& path) const override {
        platform::ObjectRef r = engine.findPath(path);
        if (!r) throw platform::ContentError("no object \"" + path + "\"");
        return r;
    }
};

} // namespace platformtest
