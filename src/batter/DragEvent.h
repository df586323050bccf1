// A parameterless event of the draggable component: an ordered list of callbacks with add and
// remove. A callback is a shared handle, so the handle given to add is the one that removes it.
#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace game {

using DragCallback = std::shared_ptr<const std::function<void()>>;

// Makes a callback handle for add and remove.
inline DragCallback makeDragCallback(std::function<void()> f) {
    return std::make_shared<const std::function<void()>>(std::move(f));
}

class DragEvent {
  public:
    // Appends the callback; an empty handle is ignored.
    void add(DragCallback callback);
    // Takes out the last entry of that handle; a handle never added changes nothing.
    void remove(const DragCallback& callback);
    // Calls the callbacks in the order they were added; callbacks may add or remove while it runs,
    // which counts from the next raise.
    void raise() const;
    size_t size() const { return callbacks_.size(); }

  private:
    std::vector<DragCallback> callbacks_;
};

} // namespace game
