// ToppingScript: building the cupcake in the choice scene. Four kinds (cupcake, top, character,
// pattern) land on "GM" to "GM3"; the cupcake number goes to the game state's Cake, characters and
// patterns show on "Char" and "PA", cupcakes and tops grow the forward button.
#pragma once

#include "toppings/ToppingBase.h"

namespace game {

class ToppingScript : public ToppingBase {
  public:
    void onActivate() override;

    // Selection operations, bound to the variant buttons.
    void ToppinSelect(int select);  // kind 1, the cupcake
    void TopToping(int select);     // kind 2, a top
    void CharToping(int select);    // kind 3, a character
    void PatternToping(int select); // kind 4, a pattern

    // Finishing steps: cupcakes and tops, characters, patterns.
    void Del();
    void Del1();
    void Del2();

  protected:
    const char* landingPoint(int kind) const override;
    void finish(int kind) override;
    double copyLifetime(int kind) const override { return kind == 1 ? -1 : 2; }
    void beforeTemplate(int kind, int variant) override;
    void afterCopy(int kind, int variant, platform::Object& copy) override;
    void afterJump(int kind, platform::Object& copy) override;

  private:
    // The landed top, character or pattern into the game state's chosen fields.
    void keepChoice(int kind);
    void showOnHolder(const char* holder, const char* prefix, int number);
};

} // namespace game
