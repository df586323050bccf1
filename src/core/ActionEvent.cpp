// The ordered callback list of the pointer-driven components' events. A raise walks a copy, so a
// callback may subscribe or unsubscribe without disturbing the walk.
#include "core/ActionEvent.h"

#include <algorithm>

namespace game {

ActionEvent::Callback ActionEvent::subscribe(std::function<void()> f) {
    if (!f) return {};
    return subscribe(std::make_shared<const std::function<void()>>(std::move(f)));
}

ActionEvent::Callback ActionEvent::subscribe(Callback callback) {
    if (callback) callbacks_.push_back(callback);
    return callback;
}

void ActionEvent::unsubscribe(const Callback& callback) {
    auto it = std::find(callbacks_.rbegin(), callbacks_.rend(), callback);
    if (it != callbacks_.rend()) callbacks_.erase(std::next(it).base());
}

void ActionEvent::raise() const {
    if (callbacks_.empty()) return;
    std::vector<Callback> now = callbacks_;
    for (const Callback& c : now)
        if (*c) (*c)();
}

} // namespace game
