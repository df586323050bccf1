// Counting the bitten cells, and the celebration that follows.
#include "delight/AllGone.h"

#include "core/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/media/Particles.h"
#include "platform/media/Sound.h"
#include "platform/media/Sprite.h"
#include "platform/motion/Tween.h"

namespace game {

namespace tw = platform::tween;

void AllGone::onActivate() {
    GameManager::Instance().allEaten = false;
    celebrated_ = false;
    // No child count equals -1, so the first frame after activation takes a reading even when
    // there are no bites.
    biteCount_ = -1;
}

// Tests the centre of each grid cell against the bites as circles in x and y; depth plays no part.
// Each picture has its own grid, so a spot where two pictures overlap counts twice.
double AllGone::bittenShare() const {
    struct Bite {
        float x, y, r2;
    };
    std::vector<Bite> all;
    platform::Engine& e = engine();
    if (platform::ObjectRef parent = e.find(bites))
        for (const platform::Object* b : parent->transform().children()) {
            platform::Vec3 p = b->transform().position(), s = b->transform().lossyScale();
            // The larger scale axis sets the radius: a bite scaled 0.5 by 0.3 reaches 0.35 units
            // at the default radius.
            float r = biteRadius * std::max(std::abs(s.x), std::abs(s.y));
            all.push_back({p.x, p.y, r * r});
        }
    int cells = 0, bitten = 0;
    for (const std::string& name : pictures) {
        platform::ObjectRef ref = e.find(name);
        if (!ref) continue;
        const auto* sprite = ref->tryGet<platform::Sprite>();
        if (!sprite) continue;
        platform::Vec3 size = sprite->drawSize(), scale = ref->transform().lossyScale();
        platform::Vec3 centre = ref->transform().position();
        const float w = std::abs(size.x * scale.x) * (1 - 2 * inset),
                    h = std::abs(size.y * scale.y) * (1 - 2 * inset);
        for (int i = 0; i < columns; ++i)
            for (int j = 0; j < rows; ++j) {
                const float x = centre.x - w / 2 + w * (float(i) + 0.5f) / float(columns);
                const float y = centre.y - h / 2 + h * (float(j) + 0.5f) / float(rows);
                ++cells;
                for (const Bite& b : all)
                    if ((x - b.x) * (x - b.x) + (y - b.y) * (y - b.y) <= b.r2) {
                        ++bitten;
                        // One hit settles the cell, so overlapping bites cannot push the share
                        // above 1.
                        break;
                    }
            }
    }
    return cells ? double(bitten) / double(cells) : 0.0;
}

void AllGone::onFrame() {
    platform::ObjectRef parent = engine().find(bites);
    const int count = parent ? parent->transform().childCount() : 0;
    // The grid is walked only when the number of bites changes; a missing parent counts as no
    // bites.
    if (count == biteCount_) return;
    biteCount_ = count;
    if (celebrated_ && count == 0) return restore();
    // At the default share, one picture of 16 by 16 cells needs 231 of its 256 bitten, since 230
    // give only 0.898. The small margin keeps rounding from failing an exact match.
    if (!celebrated_ && count > 0 && bittenShare() >= share - 1e-9) celebrate();
}

void AllGone::celebrate() {
    celebrated_ = true;
    GameManager::Instance().allEaten = true;
    platform::Engine& e = engine();
    if (platform::ObjectRef c = e.find(confetti)) {
        if (auto* p = c->tryGet<platform::ParticleEffect>()) p->play();
        if (auto* s = c->tryGet<platform::SoundSource>()) s->play();
    }
    if (platform::ObjectRef s = e.find(sweep))
        tw::scale(s, {1, 1, 1}, 0.35, {.ease = platform::Ease::OutBack});
    if (platform::ObjectRef f = e.find(face))
        tw::scale(f, {1, 1, 1}, 0.8, {.delay = 0.3, .ease = platform::Ease::OutBounce});
}

void AllGone::restore() {
    // Clearing this lets a later round of bites celebrate again.
    celebrated_ = false;
    GameManager::Instance().allEaten = false;
    if (platform::ObjectRef s = engine().find(sweep)) tw::scale(s, {0, 0, 0}, 0);
    if (platform::ObjectRef f = engine().find(face)) tw::scale(f, {0, 0, 0}, 0.2);
}

} // namespace game
