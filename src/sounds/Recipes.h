// The recipe lists the clip table is made of (Effects.cpp, Jingles.cpp, Music.cpp): each clip's
// name, length, how it is made and how loud it is finished.
#pragma once

#include "sounds/SoundSynth.h"

#include <span>

namespace sounds {

struct Recipe {
    ClipPlan plan;
    void (*make)(Track&);
    double peak = 0.85; // of full scale; every clip stays under -1 dBFS
};

std::span<const Recipe> effectRecipes();
std::span<const Recipe> jingleRecipes();
std::span<const Recipe> musicRecipes();

} // namespace sounds
