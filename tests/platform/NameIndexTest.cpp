// The name index under churn: thousands of names made, shared, renamed and destroyed in a fixed
// random order, every lookup checked against a plain model of who holds each name, so that the
// table's growth and its removals (which shift later slots back) never lose or misplace a name.
#include "platform/core/Engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

using namespace platform;

namespace {

TEST(NameIndex, LookupsFollowEveryRenameAndDestructionUnderChurn) {
    Engine engine;
    std::mt19937 random(7);
    // The model: every live object by name, earliest made first.
    std::map<std::string, std::vector<Object*>> model;
    std::vector<ObjectRef> live;
    auto nameOf = [&](int pool) {
        return "n" + std::to_string(std::uniform_int_distribution<int>(0, pool)(random));
    };
    auto forget = [&](Object* o) {
        auto& v = model[o->name()];
        std::erase(v, o);
        if (v.empty()) model.erase(o->name());
    };
    for (int round = 0; round < 6; ++round) {
        for (int i = 0; i < 800; ++i) {
            // A small pool of names gives many shared ones, like stamp copies.
            ObjectRef o = engine.create(nameOf(round % 2 ? 40 : 3000));
            model[o->name()].push_back(o.get());
            live.push_back(o);
        }
        for (int i = 0; i < 200; ++i) {
            ObjectRef& o = live[std::uniform_int_distribution<size_t>(0, live.size() - 1)(random)];
            std::string name = nameOf(3000);
            if (name == o->name()) continue; // the same name is no rename
            forget(o.get());
            o->setName(name);
            // A renamed object joins its new name after those holding it already.
            model[o->name()].push_back(o.get());
        }
        for (int i = 0; i < 300; ++i) {
            size_t k = std::uniform_int_distribution<size_t>(0, live.size() - 1)(random);
            forget(live[k].get());
            engine.destroy(live[k]);
            live.erase(live.begin() + ptrdiff_t(k));
        }
        engine.tick({});
        for (auto& [name, holders] : model)
            ASSERT_EQ(engine.find(name).get(), holders.front()) << name << " in round " << round;
        for (int i = 0; i < 200; ++i) {
            std::string name = "n" + std::to_string(3001 + i);
            ASSERT_FALSE(engine.find(name)) << name;
        }
    }
}

// Short names are compared in the slot by their length and bytes, longer ones in full: names of
// every length, and names one byte apart at the start, the middle or the end, are told apart.
TEST(NameIndex, NamesOfEveryLengthAndOneByteApartAreToldApart) {
    Engine engine;
    std::vector<std::string> names;
    const std::string alphabet = "abcdefghijklmnopqrstuvwxyz";
    for (size_t n = 0; n <= 20; ++n) {
        std::string base = alphabet.substr(0, n);
        names.push_back(base);
        for (size_t at : {size_t(0), n / 2, n == 0 ? size_t(0) : n - 1}) {
            if (n == 0) break;
            std::string other = base;
            other[at] = 'Z';
            names.push_back(other);
        }
        names.push_back(base + std::string(1, '\0'));
    }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    std::vector<Object*> made;
    for (size_t k = 0; k < names.size(); k += 2)
        made.push_back(engine.create(names[k]).get());
    for (size_t k = 0; k < names.size(); ++k) {
        if (k % 2 == 0)
            EXPECT_EQ(engine.find(names[k]).get(), made[k / 2]) << "\"" << names[k] << "\"";
        else
            EXPECT_FALSE(engine.find(names[k])) << "\"" << names[k] << "\"";
    }
}

// A lookup remembers the answer for a name's first object; every change that could alter the
// answer must be seen by the next lookup, however often the name was looked up before.
TEST(NameIndex, ARememberedAnswerFollowsEveryChangeThatCouldAlterIt) {
    struct World {
        Engine engine;
        Object* top = engine.create("Top").get();
        Object* mid = engine.create("Mid", top).get();
        Object* first = engine.create("Target", mid).get();
        Object* second = engine.create("Target").get();
        Object* hidden = engine.create("Hidden").get();
    };
    struct Case {
        const char* change;
        std::function<void(World&)> apply;
        std::function<Object*(World&)> expected; // what find("Target") gives afterwards
    };
    auto nothing = [](World&) -> Object* { return nullptr; };
    auto second = [](World& w) { return w.second; };
    std::vector<Case> cases = {
        {"hide it", [](World& w) { w.first->setActive(false); }, second},
        {"hide its parent", [](World& w) { w.mid->setActive(false); }, second},
        {"hide its grandparent", [](World& w) { w.top->setActive(false); }, second},
        {"move it under a hidden parent", [](World& w) { w.first->transform().setParent(w.hidden); }, second},
        {"move its parent under a hidden one", [](World& w) { w.mid->transform().setParent(w.hidden); },
         second},
        {"rename it", [](World& w) { w.first->setName("Other"); }, second},
        {"destroy it",
         [](World& w) {
             w.engine.destroy(w.first);
             w.engine.tick({});
         },
         second},
        {"destroy its parent",
         [](World& w) {
             w.engine.destroy(w.mid);
             w.engine.tick({});
         },
         second},
        {"hide both",
         [](World& w) {
             w.first->setActive(false);
             w.second->setActive(false);
         },
         nothing},
        {"show it again",
         [](World& w) {
             w.mid->setActive(false);
             w.engine.find("Target");
             w.mid->setActive(true);
         },
         [](World& w) { return w.first; }},
        {"bring it out from under a hidden parent",
         [](World& w) {
             w.mid->setActive(false);
             w.engine.find("Target");
             w.first->transform().setParent(nullptr);
         },
         [](World& w) { return w.first; }},
        {"a later object takes the name", [](World& w) { w.hidden->setName("Target"); },
         [](World& w) { return w.first; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        World w;
        w.hidden->setActive(false);
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(w.engine.find("Target").get(), w.first);
        c.apply(w);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(w.engine.find("Target").get(), c.expected(w));
    }
}

// Children are destroyed before their parent is detached: a lookup from the parent's detach, after
// the name was looked up and remembered, finds the next object, not the destroyed child.
TEST(NameIndex, ALookupInTheMiddleOfADestructionSkipsTheDestroyed) {
    struct OnDetach : Component {
        std::function<void()> run;
        void onDetach() override { run(); }
    };
    Engine engine;
    Object& parent = *engine.create("Parent");
    Object& child = *engine.create("Target", &parent);
    Object& other = *engine.create("Target");
    ASSERT_EQ(engine.find("Target").get(), &child);
    ObjectRef seen;
    parent.add<OnDetach>().run = [&] { seen = engine.find("Target"); };
    engine.destroy(&parent);
    engine.tick({});
    EXPECT_EQ(seen.get(), &other);
}

} // namespace
