// The driver of autoplay plans: a stack of suspended plans, the innermost resumed first.
#include "autoplay/Play.h"

#include <stdexcept>

namespace game::autoplay {

namespace {
Driver* g_current = nullptr;
} // namespace

void Play::await_suspend(platform::coro::coroutine_handle<>) const {
    Driver::current().stack_.push_back(handle_);
}

void NextFrame::await_suspend(platform::coro::coroutine_handle<>) const noexcept {
    Driver::current().frameTaken_ = true;
}

Driver& Driver::current() {
    if (!g_current) throw std::logic_error("an autoplay plan ran outside its driver");
    return *g_current;
}

void Driver::start(Play plan) {
    stop();
    top_.emplace(std::move(plan));
    stack_.push_back(top_->handle());
}

void Driver::stop() {
    stack_.clear();
    top_.reset();
}

bool Driver::step() {
    if (!top_) return false;
    Driver* outer = std::exchange(g_current, this);
    frameTaken_ = false;
    while (!frameTaken_ && !stack_.empty()) {
        auto h = stack_.back();
        h.resume();
        // An awaited plan that ended hands back to the one awaiting it, which reads its failure.
        if (h.done()) stack_.pop_back();
    }
    g_current = outer;
    if (!stack_.empty()) return true;
    auto failure = top_->handle().promise().failure;
    top_.reset();
    if (failure) std::rethrow_exception(failure);
    return false;
}

} // namespace game::autoplay
