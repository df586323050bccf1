// The draggable component's events: callbacks run in the order added, a handle removes its own
// last entry, and a callback that changes the list during a raise changes the next raise.
#include "batter/DragEvent.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using game::DragEvent;
using game::makeDragCallback;

TEST(DragEvent, RaisesInOrderOfAddingAndEmptyDoesNothing) {
    DragEvent event;
    event.raise();
    std::string calls;
    auto a = makeDragCallback([&] { calls += "a"; });
    auto b = makeDragCallback([&] { calls += "b"; });
    event.add(a);
    event.add(b);
    event.add(a);
    event.add(nullptr);
    event.raise();
    EXPECT_EQ(calls, "aba");
    EXPECT_EQ(event.size(), 3u);
}

TEST(DragEvent, RemoveTakesTheLastEntryOfThatHandleOnly) {
    DragEvent event;
    std::string calls;
    auto a = makeDragCallback([&] { calls += "a"; });
    auto b = makeDragCallback([&] { calls += "b"; });
    auto same = makeDragCallback([&] { calls += "a"; }); // same code, another handle
    event.add(a);
    event.add(b);
    event.add(a);
    event.remove(same);
    event.remove(a);
    event.raise();
    EXPECT_EQ(calls, "ab");
    event.remove(a);
    event.remove(a);
    event.remove(b);
    calls.clear();
    event.raise();
    EXPECT_EQ(calls, "");
}

TEST(DragEvent, ChangesDuringARaiseCountFromTheNext) {
    DragEvent event;
    std::string calls;
    auto late = makeDragCallback([&] { calls += "late"; });
    game::DragCallback first;
    first = makeDragCallback([&] {
        calls += "first,";
        event.add(late);
        event.remove(first);
    });
    event.add(first);
    event.raise();
    EXPECT_EQ(calls, "first,");
    calls.clear();
    event.raise();
    EXPECT_EQ(calls, "late");
}

} // namespace
