// Controller of the decoration scene: shows the chosen cupcake and cream, asks for a video advert,
// switches the topping panels, ends decorating (effects, end buttons, eating components on "Bg"),
// restores the eaten cupcake with an interstitial, and the home, replay and rate moves.
#pragma once

#include "core/SceneTable.h"

#include <string>
#include <vector>

namespace game {

class Script3 : public SceneController {
  public:
    std::vector<platform::ObjectRef> Panels; // the four panels of topping variants, by kind

    Script3() : SceneController(Scene::Decoration) {}

    void onActivate() override;

    // "Dip" and the topping-kind buttons start their animation.
    void btnenable();
    // Button sounds.
    void AAA();
    void BBB();
    void CCC();
    // Show the panel of horns, cream decorations, eyes or ears.
    void H();
    void C();
    void E();
    void EA();
    // Finish: tools away, celebration, end buttons, and the cupcake becomes edible.
    void next();
    // "Dip" and one more pair of eating components on "Bg".
    void music();
    // The end buttons start their animation.
    void enabanima();
    // Every bite goes, with an effect and an interstitial.
    void Re();
    void home();
    void reply();
    // Opens this application's page in the store.
    void rate();

    // The store's app-details page for an application identifier.
    static std::string storePage(const std::string& storeUrl, const std::string& applicationId);

  private:
    void showPanel(size_t index);
};

// Percent-encodes a text for a query value: unreserved characters (letters, digits, - . _ ~) stay.
std::string percentEncode(const std::string& text);

} // namespace game
