// ToppingScriptA: the face toppings of the decoration scene (horns, a cream decoration, eyes, ears)
// on the shared placement mechanism. Every landing point is the holder that shows the result; the
// finish button grows once all four kinds have landed.
#pragma once

#include "toppings/ToppingBase.h"

namespace game {

class ToppingScriptA : public ToppingBase {
  public:
    void onActivate() override;

    // Selection operations: the variant number of horns, cream decoration, eyes or ears.
    void ToppinSelect(int select);
    void CreamToping(int select);
    void EyeToping(int select);
    void EarToping(int select);

    // Finishing steps of kinds 1 to 4, run when a copy's jump completes.
    void Del();
    void Del1();
    void Del2();
    void Del3();

    // Completion flags of kinds 1 to 4, for tests.
    bool landed(int kind) const;

  protected:
    const char* landingPoint(int kind) const override;
    void finish(int kind) override;
    double copyLifetime(int) const override { return 2; }
    void afterJump(int kind, platform::Object& copy) override;

  private:
    void land(int kind);
};

} // namespace game
