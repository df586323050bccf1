// The name index under churn: thousands of names made, shared, renamed and destroyed in a fixed
// random order, every lookup checked against a plain model of who holds each name, so that the
// table's growth and its removals (which shift later slots back) never lose or misplace a name.
#include "platform/core/Engine.h"

#include <gtest/gtest.h>

#include <algorithm>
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

} // namespace
