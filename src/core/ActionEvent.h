// ActionEvent: the parameterless event that the pointer-driven components offer (ActionDownEvent,
// ActionMoveEvent, ActionUpEvent): an ordered list of callbacks with subscribe, unsubscribe and
// raise. A callback is a shared handle, so the handle subscribe gives back is the one that unsubscribes.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace game {

class ActionEvent {
  public:
    using Callback = std::shared_ptr<const std::function<void()>>;

    // Wraps f in a handle, appends it and returns the handle; an empty f subscribes nothing and
    // gives back an empty handle.
    Callback subscribe(std::function<void()> f);
    // Appends the handle and returns it; a handle subscribed twice is called twice. An empty handle
    // is ignored.
    Callback subscribe(Callback callback);
    // Takes out the last entry of that handle; a handle never subscribed changes nothing.
    void unsubscribe(const Callback& callback);
    bool hasSubscribers() const { return !callbacks_.empty(); }
    size_t size() const { return callbacks_.size(); }
    // Calls the callbacks in the order they were subscribed; callbacks may subscribe or unsubscribe
    // while it runs, which counts from the next raise.
    void raise() const;

  private:
    std::vector<Callback> callbacks_;
};

} // namespace game
