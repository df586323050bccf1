// Registration for scene files of the advert components (AdsHandler, GamePlay): their fields and
// scene-bound operations. Only this folder's components; game/GameComponents calls them all.
#pragma once

namespace platform {
class Registry;
}

namespace game {

void registerAdsComponents(platform::Registry& registry);

} // namespace game
