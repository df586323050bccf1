// The pointer-driven components' events: callbacks run in the order subscribed, a handle
// unsubscribes its own last entry, and a callback that changes the list during a raise changes the
// next raise.
#include "core/ActionEvent.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using game::ActionEvent;

TEST(ActionEvent, RaisesInOrderOfSubscribingAndEmptyDoesNothing) {
    ActionEvent event;
    event.raise();
    EXPECT_FALSE(event.hasSubscribers());
    std::string calls;
    auto a = event.subscribe([&] { calls += "a"; });
    event.subscribe([&] { calls += "b"; });
    // Subscribing an existing handle adds a second entry, so the list is a, b, a. The null handle
    // and the empty function below return no handle and add nothing, which the final size of 3
    // confirms.
    event.subscribe(a);
    EXPECT_FALSE(event.subscribe(ActionEvent::Callback{}));
    EXPECT_FALSE(event.subscribe(std::function<void()>{}));
    event.raise();
    EXPECT_EQ(calls, "aba");
    EXPECT_EQ(event.size(), 3u);
}

TEST(ActionEvent, UnsubscribeTakesTheLastEntryOfThatHandleOnly) {
    ActionEvent event;
    std::string calls;
    auto a = event.subscribe([&] { calls += "a"; });
    auto b = event.subscribe([&] { calls += "b"; });
    event.subscribe(a);
    // Its body matches the first callback, but entries are matched by handle, so unsubscribing it
    // removes nothing.
    auto same = std::make_shared<const std::function<void()>>([&] { calls += "a"; }); // another handle
    event.unsubscribe(same);
    // Takes the later "a" from a, b, a and leaves "ab"; removing the first would have left "ba".
    event.unsubscribe(a);
    event.raise();
    EXPECT_EQ(calls, "ab");
    event.unsubscribe(a);
    // The handle has no entry left by now, and unsubscribing it again does nothing.
    event.unsubscribe(a);
    event.unsubscribe(b);
    calls.clear();
    event.raise();
    EXPECT_EQ(calls, "");
    EXPECT_FALSE(event.hasSubscribers());
}

TEST(ActionEvent, ChangesDuringARaiseCountFromTheNext) {
    ActionEvent event;
    std::string calls;
    ActionEvent::Callback late = std::make_shared<const std::function<void()>>([&] { calls += "late"; });
    // Declared before it is assigned so that the callback can capture it by reference and remove
    // itself once it runs.
    ActionEvent::Callback first;
    first = event.subscribe([&] {
        calls += "first,";
        event.subscribe(late);
        event.unsubscribe(first);
    });
    event.raise();
    EXPECT_EQ(calls, "first,");
    calls.clear();
    event.raise();
    EXPECT_EQ(calls, "late");
}

} // namespace
