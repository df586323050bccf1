#include "platform/Engine.h"

#include <gtest/gtest.h>

TEST(Engine, Starts) {
    platform::Engine e;
    EXPECT_EQ(e.frame(), 0u);
}
