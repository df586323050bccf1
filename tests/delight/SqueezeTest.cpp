// The piping bag's squeeze in the real frosting scene: quiet while the bag waits or the held
// pointer lays no cream, one squeeze after another while a stroke pipes, the clips in turn, and
// quiet again once the finger is lifted.
#include "delight/Squeeze.h"
#include "platform/media/Sound.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using gametest::GameFixture;

class Piping : public GameFixture {
  protected:
    Piping() {
        useFakeAds();
        load(5);
        play("wait 2\nclick Cream2\nwait 1.2\n"); // the bag has come in and follows the pointer
    }
    game::Squeeze& squeeze() { return find("Squeeze")->get<game::Squeeze>(); }
    platform::SoundSource& sound() { return find("Squeeze")->get<platform::SoundSource>(); }
};

TEST_F(Piping, SqueezesWhileTheStrokeLaysCreamAndOnlyThen) {
    EXPECT_EQ(squeeze().squeezes(), 0) << "choosing the cream is no piping";
    // Held where no cream is laid (off the cupcake): the bag moves, but silently.
    play("down -9 4\ndrag -8 4 0.5\nup\n");
    EXPECT_EQ(squeeze().squeezes(), 0);
    EXPECT_FALSE(sound().isPlaying());

    // The bag glides over to the finger; stamping starts once it is over the cupcake.
    play("down -1.75 -0.82\nwait 0.5\n");
    EXPECT_EQ(squeeze().squeezes(), 1) << "the first stamps start a squeeze";
    EXPECT_TRUE(sound().isPlaying());
    EXPECT_EQ(sound().clip, "squeeze-1");
    // A stroke of 1.5 s more: a squeeze starts as the last one (0.6 s) ends, the clips in turn.
    play("drag 1.75 -0.82 0.75\ndrag -1.75 -0.82 0.75\n");
    EXPECT_GE(squeeze().squeezes(), 3);
    EXPECT_LE(squeeze().squeezes(), 4) << "never one over another";
    EXPECT_EQ(sound().clip, squeeze().squeezes() % 2 ? "squeeze-1" : "squeeze-2");

    const int squeezes = squeeze().squeezes();
    play("up\nwait 0.7\n");
    EXPECT_FALSE(sound().isPlaying()) << "the last squeeze ends with its clip";
    play("wait 2\n");
    EXPECT_EQ(squeeze().squeezes(), squeezes);
    EXPECT_EQ(engine.log().errorCount(), 0);
}

// A still finger over the cupcake goes on laying stamps where it is: the squeeze goes on too.
TEST_F(Piping, AStillFingerOnTheCupcakeKeepsSqueezing) {
    play("down 0 -0.5\nwait 1.3\n");
    EXPECT_GE(squeeze().squeezes(), 2);
    EXPECT_TRUE(sound().isPlaying());
}

} // namespace
