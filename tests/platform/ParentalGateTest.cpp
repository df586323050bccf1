// The gate's rules without its picture: questions of two-digit answers from a seed or any random
// source, the typed answer, the lock after a wrong one and what lets a request through.
#include "platform/services/ParentalGate.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace platform;

// Factors run from 2 to 9, but pairs with a one-digit product such as 2 x 4 = 8 must not come up.
// That leaves 58 of the 64 ordered pairs, of which 500 draws must meet more than 40.
TEST(GateQuestions, EveryDrawGivesReadableArithmeticWithATwoDigitAnswer) {
    std::set<std::pair<int, int>> seen;
    for (uint64_t draw = 0; draw < 500; ++draw) {
        // Unsigned multiplication wraps modulo 2^64, so the small counter becomes draws spread
        // over the whole 64-bit range.
        GateQuestion q = makeGateQuestion(draw * 0x9E3779B97F4A7C15ull);
        EXPECT_GE(q.a, 2);
        EXPECT_LE(q.a, 9);
        EXPECT_GE(q.b, 2);
        EXPECT_LE(q.b, 9);
        EXPECT_EQ(q.answerDigits().size(), 2u) << q.text();
        EXPECT_EQ(q.text(), "Type the answer: " + std::to_string(q.a) + " x " + std::to_string(q.b));
        seen.insert({q.a, q.b});
    }
    EXPECT_GT(seen.size(), 40u) << "a guesser meets many questions";
    // The question depends on the draw alone, with no hidden state between calls.
    EXPECT_EQ(makeGateQuestion(12345).text(), makeGateQuestion(12345).text());
}

TEST(ParentalGate, TheSameSeedAsksTheSameQuestionsAndAnotherSeedOthers) {
    // Asks eight questions from a fresh gate. Each is dismissed before the next request, because
    // an open gate refuses another. EXPECT_ is used since ASSERT_ cannot return from a lambda that
    // gives back a value.
    auto questions = [](uint64_t seed) {
        ParentalGate gate;
        gate.seed(seed);
        std::vector<std::string> asked;
        for (int i = 0; i < 8; ++i) {
            EXPECT_TRUE(gate.request({}));
            asked.push_back(gate.question().text());
            gate.dismiss();
        }
        return asked;
    };
    EXPECT_EQ(questions(7), questions(7));
    EXPECT_NE(questions(7), questions(8));
    for (uint64_t seed : {1u, 7u, 99u}) {
        auto asked = questions(seed);
        for (size_t i = 1; i < asked.size(); ++i)
            EXPECT_NE(asked[i], asked[i - 1]) << "seed " << seed << ": a new question each time";
    }
}

TEST(ParentalGate, ARandomSourceCanStandInForTheSeed) {
    ParentalGate gate;
    uint64_t next = 0;
    // Counts 0, 1, 2 and so on. The second question matching draw 1 shows that a question takes
    // one number from the source and uses it unchanged.
    gate.setRandomSource([&] { return next++; });
    ASSERT_TRUE(gate.request({}));
    EXPECT_EQ(gate.question().text(), makeGateQuestion(0).text());
    gate.dismiss();
    ASSERT_TRUE(gate.request({}));
    EXPECT_EQ(gate.question().text(), makeGateQuestion(1).text());
}

// Both cases take the same path up to the second digit, which closes the gate either way; only
// then do the action and the lock differ.
TEST(ParentalGate, TypingTheAnswerPassesOnceAndAWrongOneLocks) {
    struct Case {
        const char* name;
        bool right;
    };
    for (Case c : {Case{"right", true}, Case{"wrong", false}}) {
        SCOPED_TRACE(c.name);
        ParentalGate gate;
        int passed = 0;
        ASSERT_TRUE(gate.request([&] { ++passed; }));
        EXPECT_FALSE(gate.request([&] { passed += 100; })) << "one at a time";
        std::string answer = gate.question().answerDigits();
        // Any two digits but the answer: 10 normally, or 11 when the answer is itself 10, as for 2
        // x 5.
        std::string typed = c.right ? answer : std::string(answer == "10" ? "11" : "10");
        gate.type(typed[0] - '0');
        EXPECT_TRUE(gate.isOpen());
        EXPECT_EQ(gate.typed(), typed.substr(0, 1));
        gate.type(typed[1] - '0');
        EXPECT_FALSE(gate.isOpen());
        EXPECT_EQ(passed, c.right ? 1 : 0);
        EXPECT_EQ(gate.lockedFor(), c.right ? 0 : ParentalGate::kLockSeconds);
        gate.type(1); // closed: nothing
        EXPECT_EQ(passed, c.right ? 1 : 0);
        if (!c.right) {
            // 599 steps of 1/60 s come to about 9.98 s, so one more step ends the lock. The
            // remaining time must then be exactly 0, with no rounding error left over from the 600
            // subtractions.
            for (int i = 0; i < 599; ++i)
                gate.advance(1.0 / 60);
            EXPECT_FALSE(gate.request({})) << "still locked a frame before 10 s";
            gate.advance(1.0 / 60);
            EXPECT_EQ(gate.lockedFor(), 0);
            EXPECT_TRUE(gate.request({}));
        }
    }
}

TEST(ParentalGate, DismissingDropsTheWaitingActionWithoutALock) {
    ParentalGate gate;
    bool passed = false;
    gate.request([&] { passed = true; });
    // Leaves one digit typed, so that dismissing has something to clear besides the action.
    gate.type(gate.question().answerDigits()[0] - '0');
    gate.dismiss();
    EXPECT_FALSE(gate.isOpen());
    EXPECT_EQ(gate.typed(), "");
    EXPECT_EQ(gate.lockedFor(), 0);
    // A new request with no action of its own. Answering it correctly would set `passed` if the
    // dismissed action were still waiting.
    ASSERT_TRUE(gate.request({}));
    gate.type(gate.question().answerDigits()[0] - '0');
    gate.type(gate.question().answerDigits()[1] - '0');
    EXPECT_FALSE(passed) << "the first request's action is gone";
    gate.type(-1);
    gate.type(10);
    EXPECT_EQ(gate.typed(), "");
}
