// A jingle of the scene: plays the sound source on its own object once, either when it activates
// (the scene's entrance) or, given an object to watch, each time that object grows from scale 0
// (a forward button popping in when a task is done). It changes nothing but that sound.
#pragma once

#include "platform/core/Object.h"

namespace game {

class Jingle : public platform::Component {
  public:
    platform::ObjectRef grows; // editor field: the watched object; unset plays on activation

    void onActivate() override;
    void onFrame() override;

  private:
    void play();
    bool watching_ = false;
    bool hidden_ = false; // the watched object was at scale 0 last frame
};

} // namespace game
