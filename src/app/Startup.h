// The game's start-up, the same for the desktop binary, the web page and the game's tests: the
// component registrations with the dump's sections, then an engine's settings, art, adverts and
// first scene. The window, the sound device, the input and the log's destination are the caller's.
#pragma once

#include "platform/core/Engine.h"
#include "platform/services/Ads.h"

#include <cstdint>
#include <string>

namespace app {

// Registers the game's components and the dump's "game" and "ads" sections in an engine's registry
// (which holds the platform's components from the start). Call before any scene file or script is
// read; calling it again registers the same again.
void registerGame(platform::Registry& registry);

struct Startup {
    std::string assets;   // the folder holding settings.json and scenes/
    std::string artIndex; // the art build's frame index; empty: sprites draw as placeholder boxes
    std::string sounds;   // the sound build's folder of <clip>.wav; empty: no clips
    platform::AdsMode ads = platform::AdsMode::Ready;
    int scene = 0;     // build index of the first scene
};

// Reads the settings when the assets hold a settings.json, then the art index and the sound files'
// lengths (their headers only: a device installed before or after loads the samples), starts the
// simulated adverts in their mode and loads the first scene from the assets' scene files. Throws
// ContentError naming the file for bad settings, a bad art index, a bad sound file or a bad scene.
void startGame(platform::Engine& engine, const Startup& startup);

} // namespace app
