// The grown-ups' corner of the title scene, opened only through the parental gate: the sound
// effects and music switches (the player's settings, kept between runs), the privacy page, a
// "support us" button (scene content, bound to GamePlay.ShowResult) and the version. Objects found
// by name: "Corner" (the panel, inactive while closed), "EffectsSwitch" and "MusicSwitch" (sprites
// showing "Corner-Effects-On"/"-Off" and "Corner-Music-On"/"-Off"), "Version" (a label).
#pragma once

#include "platform/core/Object.h"

namespace game {

class GrownUps : public platform::Component {
  public:
    void onActivate() override;

    // Asks for the gate; once it is passed, the corner opens.
    void Open();
    void Close();
    // Turn one switch over and save the settings.
    void Effects();
    void Music();
    // The privacy-policy page of the application's settings (links pass the gate once more).
    void Privacy();

  private:
    // The switches' pictures and the version text, as the settings are now.
    void refresh();
};

} // namespace game
