// The ordered callback list of the draggable component's events. A raise walks a copy, so a callback
// may add or remove entries without disturbing the walk.
#include "batter/DragEvent.h"

#include <algorithm>

namespace game {

void DragEvent::add(DragCallback callback) {
    if (callback) callbacks_.push_back(std::move(callback));
}

void DragEvent::remove(const DragCallback& callback) {
    auto it = std::find(callbacks_.rbegin(), callbacks_.rend(), callback);
    if (it != callbacks_.rend()) callbacks_.erase(std::next(it).base());
}

void DragEvent::raise() const {
    if (callbacks_.empty()) return;
    std::vector<DragCallback> now = callbacks_;
    for (const DragCallback& c : now)
        if (*c) (*c)();
}

} // namespace game
