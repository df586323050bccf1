// Particle bursts: count, lifetime and the playing state, world-space motion with gravity, colour
// over the lifetime, direction turned with the emitter, repeatable randomness and field checks.
#include "platform/media/Particles.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace platform;

namespace {

// Advances the engine by whole frames of 1/60 s with no input.
void run(Engine& e, int frames) {
    for (int i = 0; i < frames; ++i)
        e.tick({});
}

// An emitter away from the origin with a burst of 12 that lives 0.5 s. The engine owns the object
// and its component; the raw pointers here only borrow them.
struct ParticlesFixture : ::testing::Test {
    Engine engine;
    Object* emitter = nullptr;
    ParticleEffect* fx = nullptr;

    void SetUp() override {
        emitter = engine.create("WS").get();
        emitter->transform().setLocalPosition({1, 2, 3});
        fx = &emitter->add<ParticleEffect>();
        fx->count = 12;
        fx->lifetime = 0.5f; // 30 frames
        run(engine, 1);
    }
};

TEST_F(ParticlesFixture, BurstLivesForItsLifetime) {
    EXPECT_FALSE(fx->isPlaying());
    fx->play();
    ASSERT_EQ(fx->particles().size(), 12u);
    // play() emits at once, at the emitter's world position, before any frame has moved the
    // particles.
    for (const Particle& p : fx->particles())
        EXPECT_EQ(p.position, Vec3(1, 2, 3));
    // One frame short of the 30 that make up the lifetime: the whole burst is still there, and the
    // next frame removes all of it together.
    run(engine, 29);
    EXPECT_TRUE(fx->isPlaying());
    EXPECT_EQ(fx->particles().size(), 12u);
    run(engine, 1);
    EXPECT_FALSE(fx->isPlaying());
    EXPECT_TRUE(fx->particles().empty());
}

TEST_F(ParticlesFixture, SecondPlayAddsABurst) {
    fx->play();
    run(engine, 20);
    fx->play();
    EXPECT_EQ(fx->particles().size(), 24u);
    // The first burst reaches 20 + 10 = 30 frames and ends, while the second is only 10 old and
    // needs 20 more.
    run(engine, 10);
    EXPECT_EQ(fx->particles().size(), 12u); // the first burst is gone
    run(engine, 20);
    EXPECT_FALSE(fx->isPlaying());
}

TEST_F(ParticlesFixture, ParticlesMoveInWorldSpaceWithGravity) {
    fx->count = 1;
    fx->speed = 2;
    fx->spread = 0;
    fx->direction = 0; // along +x
    fx->gravity = 6;
    fx->play();
    // Each particle draws its own speed, between half the set value and all of it, so the real one
    // is read here to work out where the particle should be.
    float speed = fx->particles()[0].velocity.x;
    EXPECT_GE(speed, 1.0f);
    EXPECT_LE(speed, 2.0f);
    emitter->transform().setLocalPosition({-5, -5, 0}); // the burst does not follow its emitter
    // 15 frames are 0.25 s: a speed of 1.6 would bring x from 1 to 1.4, and gravity 6 gives a
    // downward speed of 1.5. The fall is about 0.19, so the bound of 0.1 does not depend on the
    // exact way of stepping.
    run(engine, 15);
    const Particle& p = fx->particles()[0];
    EXPECT_NEAR(p.position.x, 1 + speed * 0.25f, 1e-4);
    EXPECT_LT(p.position.y, 2 - 0.1f); // pulled down
    EXPECT_NEAR(p.velocity.y, -6 * 0.25f, 1e-4);
    EXPECT_EQ(p.position.z, 3);
}

TEST_F(ParticlesFixture, DirectionTurnsWithTheEmitterAndSpreadFans) {
    fx->spread = 0;
    // Degrees, with 0 along +x and 90 up. The emitter's own quarter turn is added, which makes
    // 180: straight to the left.
    fx->direction = 90;
    emitter->transform().setLocalEuler({0, 0, 90}); // up turned to the left
    fx->play();
    for (const Particle& p : fx->particles()) {
        EXPECT_LT(p.velocity.x, 0);
        EXPECT_NEAR(p.velocity.y, 0, 1e-5);
    }
    // Removes the first burst, whose particles fly left and would fail the check on the fan.
    fx->clear();
    emitter->transform().setLocalEuler({});
    fx->spread = 90; // 45 either side of up
    fx->count = 200;
    fx->play();
    // Within 45 degrees of straight up, the upward part of the velocity is at least as large as
    // the sideways part.
    for (const Particle& p : fx->particles())
        EXPECT_GE(p.velocity.y, std::fabs(p.velocity.x) - 1e-5f);
}

TEST_F(ParticlesFixture, ColourBlendsOverTheLifetime) {
    fx->startColor = {1, 1, 1, 1};
    fx->endColor = {1, 0, 0, 0};
    fx->play();
    // Half of the 30 frames, so green and alpha are halfway from 1 to 0.
    run(engine, 15);
    EXPECT_NEAR(fx->particles()[0].color.g, 0.5f, 1e-3);
    EXPECT_NEAR(fx->particles()[0].color.a, 0.5f, 1e-3);
}

TEST_F(ParticlesFixture, SameSeedSameBurst) {
    engine.setSeed(7);
    fx->play();
    std::vector<Vec3> first;
    for (const Particle& p : fx->particles())
        first.push_back(p.velocity);
    fx->clear();
    // Setting the seed again restarts the random sequence, so the second burst must match the
    // first exactly, with no tolerance.
    engine.setSeed(7);
    fx->play();
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(fx->particles()[i].velocity, first[i]);
}

TEST_F(ParticlesFixture, OtherSeedsGiveOtherBursts) {
    // Seeds the engine, drops any live particles and returns the velocities of one new burst.
    auto burst = [&](uint32_t seed) {
        engine.setSeed(seed);
        fx->clear();
        fx->play();
        std::vector<Vec3> v;
        for (const Particle& p : fx->particles())
            v.push_back(p.velocity);
        return v;
    };
    EXPECT_EQ(engine.seed(), 1u); // an engine's default
    auto one = burst(1), two = burst(2), three = burst(3);
    EXPECT_NE(one, two);
    EXPECT_NE(two, three);
    // Seed 2 gives its burst again even after seed 3 was used in between, so nothing carries over
    // from earlier draws.
    EXPECT_EQ(burst(2), two);
    EXPECT_EQ(engine.seed(), 2u);
}

TEST_F(ParticlesFixture, LiveParticlesStayWithinTheirBound) {
    fx->count = ParticleEffect::kMostPerBurst * 2; // as code may set it: a burst is cut to the bound
    fx->play();
    EXPECT_EQ(fx->particles().size(), size_t(ParticleEffect::kMostPerBurst));
    // No frame runs between these bursts, so none die of age; only the limit on live particles
    // keeps the total down.
    for (int i = 0; i < 10; ++i)
        fx->play();
    EXPECT_EQ(fx->particles().size(), ParticleEffect::kMostAlive);
}

TEST_F(ParticlesFixture, DestroyedEmitterIsNoLongerStepped) {
    fx->play();
    // Keeps the component readable after its object has been destroyed.
    auto keep = fx->self<ParticleEffect>();
    // The object goes at the end of the next frame, not at once, so the particles still age by one
    // step of 1/60 s out of the five frames run.
    engine.destroy(emitter);
    run(engine, 5);
    // Stepped in the frame at whose end the emitter went, never after.
    EXPECT_NEAR(keep->particles()[0].age, 1.0f / 60, 1e-6);
}

TEST(ParticleFields, CountAndLifetimeAreChecked) {
    // The field setters take a resolver for references to objects. Numbers need none, so this one
    // resolves everything to an empty reference.
    struct NoReferences : ReferenceResolver {
        using ReferenceResolver::ReferenceResolver;
        ObjectRef resolve(const std::string&) const override { return {}; }
    };
    Engine engine;
    NoReferences refs(engine.registry());
    auto& fx = engine.create("P")->add<ParticleEffect>();
    const ComponentType* type = engine.registry().find("ParticleEffect");
    // Sets the field through the registry, which checks the value, unlike a direct write to the
    // member. Zero is a valid count, but a negative or fractional one throws, and so does a
    // lifetime of zero.
    type->fields.at("count")(fx, 0, refs);
    EXPECT_EQ(fx.count, 0);
    EXPECT_THROW(type->fields.at("count")(fx, -3, refs), ContentError);
    EXPECT_THROW(type->fields.at("count")(fx, 2.5, refs), ContentError);
    EXPECT_THROW(type->fields.at("lifetime")(fx, 0, refs), ContentError);
    type->fields.at("lifetime")(fx, 0.25, refs);
    EXPECT_EQ(fx.lifetime, 0.25f);
    // The rejected values must have left the count at 0, or particles would appear here.
    fx.play(); // a count of 0 emits nothing
    EXPECT_FALSE(fx.isPlaying());
}

} // namespace
