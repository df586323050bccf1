// Button entry points for adverts: each forwards to the facade reached through AdsHandler::Instance.
// No state, no fields.
#pragma once

#include "platform/core/Object.h"

namespace game {

class GamePlay : public platform::Component {
  public:
    void MyBanner();
    void HideMyBanner();
    void MyInteristial();
    void VideoAds();
    void LoadVideoAds();
    // A rewarded video; its outcome is only logged.
    void ShowResult();
};

} // namespace game
