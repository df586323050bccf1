// The gate's questions (a splitmix generator on the seed unless another source is given), its typed
// answer and its lock.
#include "platform/services/ParentalGate.h"

#include <vector>

namespace platform {

std::string GateQuestion::text() const {
    return "Type the answer: " + std::to_string(a) + " x " + std::to_string(b);
}

GateQuestion makeGateQuestion(uint64_t draw) {
    // Every ordered pair of factors 2..9 with a two-digit product, picked evenly.
    static const auto pairs = [] {
        std::vector<GateQuestion> all;
        for (int a = 2; a <= 9; ++a)
            for (int b = 2; b <= 9; ++b)
                if (a * b >= 10) all.push_back({a, b});
        return all;
    }();
    return pairs[size_t(draw % pairs.size())];
}

void ParentalGate::seed(uint64_t seed) {
    state_ = seed;
    random_ = nullptr;
}

uint64_t ParentalGate::draw() {
    if (random_) return random_();
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

bool ParentalGate::request(std::function<void()> onPassed) {
    if (open_ || locked_ > 0) return false;
    GateQuestion next = makeGateQuestion(draw());
    // A new question each time: one asked twice running could be learnt by heart.
    for (int i = 0; asked_ && next.a == question_.a && next.b == question_.b && i < 16; ++i)
        next = makeGateQuestion(draw());
    question_ = next;
    asked_ = true;
    open_ = true;
    typed_.clear();
    onPassed_ = std::move(onPassed);
    return true;
}

void ParentalGate::type(int digit) {
    if (!open_ || digit < 0 || digit > 9) return;
    typed_ += char('0' + digit);
    if (int(typed_.size()) < kDigits) return;
    bool right = typed_ == question_.answerDigits();
    auto passed = std::move(onPassed_);
    onPassed_ = nullptr;
    open_ = false;
    typed_.clear();
    if (!right) {
        locked_ = kLockSeconds;
        return;
    }
    if (passed) passed();
}

void ParentalGate::dismiss() {
    open_ = false;
    typed_.clear();
    onPassed_ = nullptr;
}

void ParentalGate::advance(double seconds) {
    // Frames of 1/60 s add up to a hair under 10: what is left below a microsecond is nothing.
    locked_ = locked_ - seconds > 1e-6 ? locked_ - seconds : 0;
}

} // namespace platform
