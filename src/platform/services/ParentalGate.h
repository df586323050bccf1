// The parental gate's rules, without its picture: a question a grown-up answers with two typed
// digits before a link, an advert's content or a grown-ups' screen is let through. A wrong answer
// closes the gate and keeps it shut for a while; every opening asks a new question drawn from the
// run's seed. The overlay that draws it and takes the taps is platform/ui/Overlays.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

// "6 x 4": both factors 2 to 9 and a product of two digits, so the answer is always typed as two.
struct GateQuestion {
    int a = 6, b = 4;
    int answer() const { return a * b; }
    std::string answerDigits() const { return std::to_string(answer()); }
    std::string text() const; // "Type the answer: 6 x 4"
};

// The question made from one draw of a random source (any 64 bits); the same draw, the same question.
GateQuestion makeGateQuestion(uint64_t draw);

class ParentalGate {
  public:
    static constexpr double kLockSeconds = 10; // shut after a wrong answer
    static constexpr int kDigits = 2;

    // A source of random draws for the questions; default: a generator on the seed (1 until set).
    using RandomSource = std::function<uint64_t()>;
    void seed(uint64_t seed);
    void setRandomSource(RandomSource source) { random_ = std::move(source); }

    // Opens the gate with a new question; onPassed runs once, when the answer is typed right.
    // Returns false (and does nothing) while the gate is locked or already open.
    bool request(std::function<void()> onPassed);

    // A digit 0 to 9 typed on the pad; the second one checks the answer: right runs the waiting
    // action, wrong locks the gate. Either way the gate closes. Ignored while the gate is shut.
    void type(int digit);
    // The grown-up left without answering (the close button, the back key): no lock.
    void dismiss();
    // Game seconds pass for the lock.
    void advance(double seconds);

    bool isOpen() const { return open_; }
    const GateQuestion& question() const { return question_; }
    const std::string& typed() const { return typed_; }
    // Seconds until the gate can open again; 0 when it can.
    double lockedFor() const { return locked_; }

  private:
    uint64_t draw();

    RandomSource random_;
    uint64_t state_ = 1;
    GateQuestion question_;
    bool asked_ = false; // a question has been asked: the next must differ
    bool open_ = false;
    std::string typed_;
    double locked_ = 0;
    std::function<void()> onPassed_;
};

} // namespace platform
