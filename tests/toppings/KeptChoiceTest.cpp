// The kept choices drawn in later scenes: each sprite follows its game-state field (hidden while it
// is -1, the frame of the number otherwise, a change shows at once), and a choice name that is none
// of the three is refused with one error line.
#include "core/GameManager.h"
#include "platform/media/Sprite.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using gametest::GameFixture;
using platform::Vec3;

// Top has two frames so that a change can be seen, while Face has only "char-2", so other numbers
// have nothing to show. Odd asks for a choice called "hat" to trigger the refusal.
const char* kScene = R"({"objects": [
  {"name": "Top", "components": [{"type": "Sprite", "frames": ["Top-0", "Top-1"]},
                                 {"type": "KeptChoice", "choice": "top", "prefix": "Top-"}]},
  {"name": "Face", "components": [{"type": "Sprite", "frames": ["char-2"]},
                                  {"type": "KeptChoice", "choice": "face", "prefix": "char-"}]},
  {"name": "Pattern", "components": [{"type": "Sprite", "frames": ["pattern-0"]},
                                     {"type": "KeptChoice", "choice": "pattern", "prefix": "pattern-"}]},
  {"name": "Odd", "components": [{"type": "Sprite"}, {"type": "KeptChoice", "choice": "hat", "prefix": "Hat-"}]}
]})";

class KeptChoices : public GameFixture {
  protected:
    // Registers the scene without loading it, so a test can set the game state first and see how
    // the sprites start.
    KeptChoices() { standIn(5, kScene); }
    std::string frameOf(const char* name) { return find(name)->get<platform::Sprite>().frame(); }
    Vec3 scale(const char* name) { return find(name)->transform().localScale(); }
};

TEST_F(KeptChoices, EachSpriteFollowsItsFieldAndHidesWhileThereIsNone) {
    game::GameManager& g = game::GameManager::Instance();
    // Top and face are set before loading, as a choice made in an earlier scene would be. The
    // pattern is left at -1, so its sprite must start hidden.
    g.chosenTop = 1;
    g.chosenFace = 2;
    load(5);
    frames(1);
    EXPECT_EQ(frameOf("Top"), "Top-1");
    EXPECT_EQ(scale("Top"), Vec3(1, 1, 1));
    EXPECT_EQ(frameOf("Face"), "char-2");
    EXPECT_EQ(scale("Pattern"), Vec3(0, 0, 0)) << "no pattern chosen";
    // Changes the fields while the scene is running. One frame is enough, since the sprites follow
    // the fields and do not just read them at activation. Number 0 is a real choice, distinct from
    // the -1 that hides.
    g.chosenTop = 0;
    g.chosenPattern = 0;
    frames(1);
    EXPECT_EQ(frameOf("Top"), "Top-0");
    EXPECT_EQ(scale("Pattern"), Vec3(1, 1, 1));
    g.chosenTop = -1;
    frames(1);
    EXPECT_EQ(scale("Top"), Vec3(0, 0, 0));
    // "char-7" is not among Face's frames, so the sprite goes to scale 0 although a choice is set.
    g.chosenFace = 7;
    frames(1);
    EXPECT_EQ(scale("Face"), Vec3(0, 0, 0)) << "a number without a frame hides rather than shows a stale one";
}

TEST_F(KeptChoices, AChoiceNameOfNoFieldIsOneErrorLine) {
    load(5);
    // Several frames are run to show that the error is written once and not again each frame.
    frames(3);
    EXPECT_EQ(engine.log().errorCount(), 1);
    EXPECT_TRUE(std::ranges::any_of(log(), [](const std::string& l) {
        return l.find("choice \"hat\" is none of top, face, pattern") != std::string::npos;
    }));
    // The refused component leaves its object alone: the scale stays at 1 where an empty choice
    // would have hidden it.
    EXPECT_EQ(find("Odd")->transform().localScale(), Vec3(1, 1, 1));
}

} // namespace
