// The list of components a facility drives each frame (animators, particle effects, canvases).
// Components join when they activate and drop out once detached; the facility never owns them.
#pragma once

#include "platform/core/Object.h"

#include <memory>
#include <vector>

namespace platform {

template <class T> class ComponentSet {
  public:
    // Called from the component's onActivate, which runs once per component.
    void add(T& c) { items_.push_back(c.template self<T>()); }

    // Calls f for every attached component that is enabled on an active object, in the order they
    // joined. Components joining during the walk are visited from the next walk on.
    template <class F> void forEachRunning(F&& f) {
        bool stale = false;
        for (size_t i = 0, n = items_.size(); i < n; ++i) {
            std::shared_ptr<T> c = items_[i].lock();
            if (!c || !c->isLive()) {
                stale = true;
                continue;
            }
            if (c->enabled() && c->object().activeInHierarchy()) f(*c);
        }
        if (stale) dropDetached();
    }

    void dropDetached() {
        std::erase_if(items_, [](const std::weak_ptr<T>& w) {
            auto c = w.lock();
            return !c || !c->isLive();
        });
    }

  private:
    std::vector<std::weak_ptr<T>> items_;
};

} // namespace platform
