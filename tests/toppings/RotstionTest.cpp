// The swinging decoration: where the object is turned on activation and where the endless
// there-and-back swing has it after whole and half swings, for the defaults and set values.
#include "toppings/Rotstion.h"
#include "platform/core/Engine.h"
#include "platform/core/PlatformComponents.h"
#include "platform/core/Registry.h"
#include "platform/motion/Tween.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using platform::Engine;

// Angle in (-180, 180] for comparing turns that may be written as 350 or -10.
float normalised(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a > 180) a -= 360;
    if (a <= -180) a += 360;
    return a;
}

struct SwingCase {
    const char* name;
    float value, time, start;
    // Expected z angle at 0 (right after activation), time, 2 * time, 3 * time and 20 * time.
    float at0, at1, at2, at3, at20;
};

class Swing : public ::testing::TestWithParam<SwingCase> {};

TEST_P(Swing, TurnsBackOnActivationAndSwingsThereAndBackForever) {
    const SwingCase& c = GetParam();
    Engine engine;
    platform::Object& o = *engine.create("Balloon");
    o.transform().setLocalEuler({0, 0, c.start});
    auto& r = o.add<game::Rotstion>();
    r.rotationvalue = c.value;
    r.time = c.time;
    engine.tick({}); // activation, and the swing's first frame step
    // Game time of the activation frame; a tween's frame at time t has run once engine.time() > t.
    double start = engine.time() - Engine::kFrameSeconds;
    auto angleAt = [&](double swings) {
        while (engine.time() <= start + swings * c.time + 1e-9)
            engine.tick({});
        return normalised(o.transform().euler().z);
    };
    const float tolerance = 0.05f + std::fabs(c.value - c.start) * 0.05f;
    EXPECT_NEAR(angleAt(0), c.at0, tolerance);
    EXPECT_NEAR(angleAt(1), c.at1, 1e-3);
    EXPECT_NEAR(angleAt(2), c.at2, 1e-3);
    EXPECT_NEAR(angleAt(3), c.at3, 1e-3);
    EXPECT_NEAR(angleAt(20), c.at20, 1e-3);
    EXPECT_EQ(engine.log().errorCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Settings, Swing,
                         ::testing::Values(SwingCase{"DefaultsAtZeroStandStill", 0, 0.5f, 0, 0, 0, 0, 0, 0},
                                           SwingCase{"DefaultsAtThirtySwingToZero", 0, 0.5f, 30, 30, 0, 30, 0,
                                                     30},
                                           SwingCase{"TenDegreesEachWay", 10, 0.5f, 0, -10, 10, -10, 10, -10},
                                           SwingCase{"SlowWideSwing", 25, 1.5f, 0, -25, 25, -25, 25, -25}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Swing, EndsWithoutErrorWhenItsObjectIsDestroyed) {
    Engine engine;
    platform::ObjectRef o = engine.create("Flag");
    o->add<game::Rotstion>().rotationvalue = 15;
    for (int i = 0; i < 20; ++i)
        engine.tick({});
    engine.destroy(o);
    for (int i = 0; i < 120; ++i)
        engine.tick({});
    EXPECT_FALSE(o);
    EXPECT_EQ(engine.log().errorCount(), 0);
}

} // namespace
