// The mapping that both drawing backends use from their pointer coordinates (window units, or
// CSS pixels of the page's canvas, from the top-left) to screen pixels from the bottom-left.
#include "platform/core/Input.h"

#include <gtest/gtest.h>

namespace {

using platform::PointerSpace;

TEST(PointerSpace, MapsViewPointsToPixelsFromTheBottomLeft) {
    struct Case {
        const char* what;
        double width, height;
        int pixelWidth, pixelHeight;
        double x, y;
        float screenX, screenY;
    };
    const Case cases[] = {
        {"one pixel a unit", 1280, 720, 1280, 720, 100, 20, 100, 700},
        {"high density", 1280, 720, 2560, 1440, 100, 20, 200, 1400},
        {"fractional CSS size", 412.5, 915, 825, 1830, 206.25, 915, 412.5f, 0},
        {"top-left corner", 640, 480, 640, 480, 0, 0, 0, 480},
        {"sizes of 0 count as 1", 0, 0, 0, 0, 0.25, 0.75, 0.25f, 0.25f},
        {"negative sizes count as 1", -5, -5, -2, -2, 0.5, 0.5, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        PointerSpace space = PointerSpace::of(c.width, c.height, c.pixelWidth, c.pixelHeight);
        EXPECT_FLOAT_EQ(space.screenX(c.x), c.screenX) << c.what;
        EXPECT_FLOAT_EQ(space.screenY(c.y), c.screenY) << c.what;
    }
}

} // namespace
