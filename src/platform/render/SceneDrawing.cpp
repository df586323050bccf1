// The walk over the scene's objects that collects sprites and particle effects, the sort, and the
// quads (textured, or placeholder boxes with a label) that come out of it.
#include "platform/render/SceneDrawing.h"

#include "platform/media/Particles.h"
#include "platform/media/Sprite.h"
#include "platform/motion/SpriteAnimator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::render {

namespace {

constexpr float kPlaceholderRadius = 0.35f; // corner radius of a placeholder, of its shorter half side
constexpr float kLargestRadius = 28;        // pixels: big boxes keep friendly, not bulging, corners

// Hue from the name, soft saturation and high brightness: friendly pastel boxes.
Color fromHsv(float h, float s, float v) {
    float c = v * s, hp = std::fmod(h / 60.0f, 6.0f), x = c * (1 - std::fabs(std::fmod(hp, 2.0f) - 1));
    float r = 0, g = 0, b = 0;
    if (hp < 1)
        r = c, g = x;
    else if (hp < 2)
        r = x, g = c;
    else if (hp < 3)
        g = c, b = x;
    else if (hp < 4)
        g = x, b = c;
    else if (hp < 5)
        r = x, b = c;
    else
        r = c, b = x;
    float m = v - c;
    return {r + m, g + m, b + m, 1};
}

Color times(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

bool offScreen(const QuadCorners& c, float w, float h) {
    float x0 = std::min({c.x[0], c.x[1], c.x[2], c.x[3]}), x1 = std::max({c.x[0], c.x[1], c.x[2], c.x[3]});
    float y0 = std::min({c.y[0], c.y[1], c.y[2], c.y[3]}), y1 = std::max({c.y[0], c.y[1], c.y[2], c.y[3]});
    return x1 < 0 || y1 < 0 || x0 > w || y0 > h || x1 - x0 < 1e-3f || y1 - y0 < 1e-3f;
}

// The corners of a quad around a centre, along its two half-axes (in pixels).
QuadCorners cornersAround(float cx, float cy, float axX, float axY, float ayX, float ayY) {
    return {{cx - axX - ayX, cx + axX - ayX, cx + axX + ayX, cx - axX + ayX},
            {cy - axY - ayY, cy + axY - ayY, cy + axY + ayY, cy - axY + ayY}};
}

// A sprite kept from turning into a sliver: drawn as its picture squashed across its own width and
// no further than `least` of it. The height and lean that the turn shows are kept (axis y), the
// width is what the turn leaves (the same area, without the shear), and a mirrored picture stays
// mirrored unless upright. lx: the x axis' unturned length in pixels.
void keepWidth(float& xX, float& xY, float yX, float yY, float lx, float least, bool upright) {
    float h = std::hypot(yX, yY);
    if (h <= 0 || lx <= 0) return; // edge-on the other way: no height to keep
    float det = xX * yY - xY * yX;
    float w = std::max(std::fabs(det) / h, least * lx);
    if (det < 0 && !upright) w = -w;
    // Across the height: y turned a quarter clockwise.
    xX = yY / h * w, xY = -yX / h * w;
}

} // namespace

Color placeholderColor(std::string_view name) {
    uint32_t hash = 2166136261u;
    for (unsigned char ch : name)
        hash = (hash ^ ch) * 16777619u;
    return fromHsv(float(hash % 360), 0.32f + float((hash >> 9) % 16) / 100.0f, 0.96f);
}

struct SceneDrawing::Walk {
    Engine& engine;
    float width, height;
    uint32_t seq = 0;
};

void SceneDrawing::noteSceneTextures(Engine& engine) {
    std::vector<int> ids;
    auto note = [&](const SpriteFrame* f) {
        if (!f) return;
        std::string error;
        int id = textures_.lookup(f->texture, &error);
        if (!error.empty() && reported_.insert(f->texture).second) engine.logError(error);
        if (id > 0) ids.push_back(id);
    };
    const SpriteCollection* frames = engine.trySystem<SpriteCollection>();
    engine.forEachObject([&](Object& o) {
        for (const auto& c : o.components()) {
            if (const auto* s = dynamic_cast<const Sprite*>(c.get())) {
                note(s->frameInfo());
                if (!s->rim.empty() && frames) note(frames->find(s->rim));
                if (!s->rimBand.empty() && frames) note(frames->find(s->rimBand));
            } else if (const auto* a = dynamic_cast<const SpriteAnimator*>(c.get()); a && frames) {
                for (const SpriteClip& clip : a->clips)
                    for (const std::string& name : clip.frames)
                        note(frames->find(name));
            }
        }
    });
    textures_.useOnly(ids);
}

void SceneDrawing::build(Engine& engine, DrawList& list) {
    if (engine.sceneIndex() != scene_) {
        scene_ = engine.sceneIndex();
        noteSceneTextures(engine);
    }
    const Camera& cam = engine.camera();
    list.reset(cam.screenWidth(), cam.screenHeight());
    list.background = background;
    unitsPerPixel_ = cam.unitsPerPixel();
    camX_ = cam.position.x;
    camY_ = cam.position.y;
    // The view's centre: the middle of the play area the banner leaves.
    halfW_ = cam.playArea().centreX();
    halfH_ = cam.playArea().centreY();
    world_.clear();
    overlay_.clear();

    Walk walk{engine, float(list.width), float(list.height)};
    for (Object* root : engine.roots())
        visit(*root, walk, nullptr, Mat4{}, nullptr);

    drawn_.clear();
    auto sortInto = [&](std::vector<Item>& items, auto before) {
        sorted_.resize(items.size());
        for (uint32_t i = 0; i < items.size(); ++i)
            sorted_[i] = i;
        std::sort(sorted_.begin(), sorted_.end(),
                  [&](uint32_t a, uint32_t b) { return before(items[a], items[b]); });
        for (uint32_t i : sorted_)
            drawn_.push_back(&items[i]);
    };
    sortInto(world_, [](const Item& a, const Item& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.seq < b.seq;
    });
    sortInto(overlay_, [](const Item& a, const Item& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.subOrder != b.subOrder) return a.subOrder < b.subOrder;
        return a.seq < b.seq;
    });
    labelled_.clear();
    planMasks(engine);
    emitWorld(list, engine);
    list.setMask({});
    for (size_t i = world_.size(); i < drawn_.size(); ++i)
        emit(*drawn_[i], list, engine);
}

// Two stencil bits for each group that a cut or clip acts on, in the order they are first met.
void SceneDrawing::planMasks(Engine& engine) {
    groups_.clear();
    for (size_t i = 0; i < world_.size(); ++i) {
        const Item& item = *drawn_[i];
        if (!item.sprite || item.sprite->mask == MaskRole::None || !item.maskGroup) continue;
        auto g = std::find_if(groups_.begin(), groups_.end(),
                              [&](const Group& x) { return *x.name == *item.maskGroup; });
        if (g == groups_.end()) {
            if (groups_.size() == 4) {
                if (reported_.insert("mask group " + *item.maskGroup).second)
                    engine.logError("more than 4 mask groups: \"" + *item.maskGroup + "\" is not masked");
                continue;
            }
            groups_.push_back({item.maskGroup});
            g = groups_.end() - 1;
        }
        uint8_t base = uint8_t(1u << (2 * (g - groups_.begin())));
        (item.sprite->mask == MaskRole::Cut ? g->cut : g->clip) =
            item.sprite->mask == MaskRole::Cut ? base : uint8_t(base << 1);
    }
    // The rims of a group's cuts need the shapes of what the group draws, and their bands a shape of
    // their own: a bit each, from the top.
    unsigned next = 0x80;
    auto take = [&](Group& g, uint8_t& bit, const char* what) {
        if (bit) return;
        if (next < (1u << (2 * groups_.size()))) {
            if (reported_.insert(std::string(what) + *g.name).second)
                engine.logError("no stencil bit left for the " + std::string(what) + "mask group \"" +
                                *g.name + "\"");
            return;
        }
        bit = uint8_t(next);
        next >>= 1;
    };
    for (size_t i = 0; i < world_.size(); ++i) {
        const Item& item = *drawn_[i];
        if (!item.sprite || item.sprite->mask != MaskRole::Cut) continue;
        auto g = std::find_if(groups_.begin(), groups_.end(),
                              [&](const Group& x) { return item.maskGroup && *x.name == *item.maskGroup; });
        if (g == groups_.end()) continue;
        if (!item.sprite->rim.empty()) take(*g, g->drawn, "rims of ");
        if (!item.sprite->rimBand.empty()) take(*g, g->band, "bitten edges of ");
    }
}

const SceneDrawing::Group* SceneDrawing::groupOf(const Item& item) const {
    if (!item.maskGroup) return nullptr;
    for (const Group& g : groups_)
        if (*g.name == *item.maskGroup) return &g;
    return nullptr;
}

// The world in its order, except that the shapes of every cut and clip (and of the members whose
// group has rims) go into the stencil just before the first quad that they affect, so that they
// reach members drawn before them too.
void SceneDrawing::emitWorld(DrawList& list, Engine& engine) {
    bool written = groups_.empty();
    for (size_t i = 0; i < world_.size(); ++i) {
        const Item& item = *drawn_[i];
        const Group* g = groupOf(item);
        MaskRole role = item.sprite ? item.sprite->mask : MaskRole::None;
        if (g && !written) {
            written = true;
            for (size_t k = i; k < world_.size(); ++k) {
                const Item& w = *drawn_[k];
                const Group* wg = groupOf(w);
                if (!wg || (w.sprite->mask == MaskRole::None && !wg->drawn)) continue;
                if (w.sprite->mask == MaskRole::None)
                    list.setMask({wg->drawn, 0, 0});
                else
                    list.setMask({w.sprite->mask == MaskRole::Cut ? wg->cut : wg->clip, 0, 0});
                emit(w, list, engine, true);
                if (w.sprite->mask == MaskRole::Cut && wg->band && !w.sprite->rimBand.empty()) {
                    list.setMask({wg->band, 0, 0});
                    emitRim(w, w.sprite->rimBand, list, engine);
                }
            }
        }
        if (g && role == MaskRole::Cut) { // only ever a shape, and maybe its bitten edge
            if (g->drawn && !item.sprite->rim.empty()) {
                list.setMask({0, uint8_t(g->cut | g->clip | g->drawn), uint8_t(g->clip | g->drawn)});
                emitRim(item, item.sprite->rim, list, engine);
            }
            continue;
        }
        if (g && role == MaskRole::None)
            list.setMask({0, uint8_t(g->cut | g->clip), g->clip});
        else
            list.setMask({});
        emit(item, list, engine);
        // Its bitten edge: itself again, shaded, inside the bands and outside every cut.
        if (g && role == MaskRole::None && g->band && item.sprite->rimTint.a > 0) {
            list.setMask({0, uint8_t(g->cut | g->clip | g->band), uint8_t(g->clip | g->band)});
            emit(item, list, engine, false, &item.sprite->rimTint);
        }
    }
}

void SceneDrawing::visit(Object& o, Walk& walk, const Canvas* canvas, const Mat4& parentMatrix,
                         const std::string* group) {
    if (!o.activeSelf()) return;
    for (const auto& c : o.components())
        if (const auto* s = dynamic_cast<const Sprite*>(c.get());
            s && s->mask == MaskRole::None && !s->maskGroup.empty()) {
            group = &s->maskGroup;
            break;
        }
    Mat4 matrix;
    if (const Canvas* own = o.tryGet<Canvas>()) {
        if (!own->enabled()) return; // a switched-off canvas shows nothing of its own
        canvas = own;                // its own transform is ignored: the identity
    } else if (canvas) {
        const Transform& t = o.transform();
        matrix = parentMatrix * Mat4::trs(t.localPosition(), Quat::fromEuler(t.localEuler()), t.localScale());
    }
    ++walk.seq;
    for (const auto& c : o.components()) {
        if (!c->enabled() || !c->isLive()) continue;
        if (const auto* s = dynamic_cast<const Sprite*>(c.get())) {
            addSprite(*s, walk, canvas, matrix, group);
        } else if (const auto* l = dynamic_cast<const Label*>(c.get()); l && canvas && !l->text.empty()) {
            Item item;
            item.label = l;
            item.order = canvas->order;
            item.subOrder = std::numeric_limits<int>::max(); // above the canvas's sprites
            item.seq = walk.seq;
            Vec3 centre = matrix.column(3);
            float x = halfW_ + centre.x * canvas->scale(), y = halfH_ + centre.y * canvas->scale();
            item.corners = {{x, x, x, x}, {y, y, y, y}};
            item.glyph = l->size * canvas->scale();
            overlay_.push_back(item);
        } else if (const auto* p = dynamic_cast<const ParticleEffect*>(c.get())) {
            if (!p->isPlaying()) continue;
            Item item;
            item.order = p->order;
            item.depth = o.transform().position().z;
            item.seq = walk.seq;
            item.particles = p;
            world_.push_back(item);
        }
    }
    for (Object* child : o.transform().children())
        visit(*child, walk, canvas, matrix, group);
}

void SceneDrawing::addSprite(const Sprite& s, Walk& walk, const Canvas* canvas, const Mat4& canvasMatrix,
                             const std::string* group) {
    if (s.frame().empty() || s.color.a <= 0) return;
    Item item;
    item.sprite = &s;
    if (!canvas)
        item.maskGroup = s.mask != MaskRole::None ? (s.maskGroup.empty() ? nullptr : &s.maskGroup) : group;
    item.seq = walk.seq;
    Vec3 centre, ax, ay;
    float pixelsPerUnit;
    if (canvas) {
        // On a canvas a frame's natural size is its size in pixels, as canvas units.
        Vec3 size = s.size;
        if (size.x == 0 && size.y == 0) {
            if (const SpriteFrame* f = s.frameInfo())
                size = {float(f->width), float(f->height), 0};
            else if (const Button* b = s.object().tryGet<Button>())
                size = b->size;
            else
                size = {100, 100, 0};
        }
        centre = canvasMatrix.column(3);
        ax = canvasMatrix.column(0) * (size.x / 2);
        ay = canvasMatrix.column(1) * (size.y / 2);
        pixelsPerUnit = canvas->scale();
        item.ownPixels = std::max(size.x, size.y) * pixelsPerUnit;
        centre = {halfW_ + centre.x * pixelsPerUnit, halfH_ + centre.y * pixelsPerUnit, 0};
        item.order = canvas->order;
        item.subOrder = s.order;
    } else {
        const Mat4& m = s.object().transform().worldMatrix();
        Vec3 size = s.drawSize();
        centre = m.column(3);
        item.depth = centre.z;
        ax = m.column(0) * (size.x / 2);
        ay = m.column(1) * (size.y / 2);
        pixelsPerUnit = 1 / unitsPerPixel_;
        item.ownPixels = std::max(size.x, size.y) * pixelsPerUnit;
        centre = {halfW_ + (centre.x - camX_) * pixelsPerUnit, halfH_ + (centre.y - camY_) * pixelsPerUnit,
                  0};
        item.order = s.order;
    }
    // The orthographic view drops z: a turn about x or y squashes, half a turn mirrors.
    float axX = ax.x * pixelsPerUnit, axY = ax.y * pixelsPerUnit;
    float ayX = ay.x * pixelsPerUnit, ayY = ay.y * pixelsPerUnit;
    if (s.minWidth > 0 && !canvas) {
        keepWidth(axX, axY, ayX, ayY, length(ax) * pixelsPerUnit, s.minWidth, s.upright);
    } else if (s.upright && !canvas && axX * ayY - axY * ayX < 0) {
        // Mirrored: turn back the axis that points the wrong way (x after a turn about y).
        if (axX < 0) {
            axX = -axX, axY = -axY;
        } else {
            ayX = -ayX, ayY = -ayY;
        }
    }
    item.corners = cornersAround(centre.x, centre.y, axX, axY, ayX, ayY);
    if (offScreen(item.corners, walk.width, walk.height)) return;
    item.halfWidth = length(ax) * pixelsPerUnit;
    item.halfHeight = length(ay) * pixelsPerUnit;
    (canvas ? overlay_ : world_).push_back(item);
}

void SceneDrawing::emit(const Item& item, DrawList& list, Engine& engine, bool writing, const Color* tint) {
    if (item.particles) return emitParticles(*item.particles, list);
    if (item.label)
        return list.textCentred(item.label->text, item.corners.x[0], item.corners.y[0], item.glyph,
                                item.label->color);
    const Sprite& s = *item.sprite;
    // At upload the texture keeps the detail of its biggest showing so far: the sprite's own size,
    // or more when it is first seen scaled up.
    if (const SpriteFrame* f = s.frameInfo();
        f &&
        emitFrame(*f, item.corners, std::max(item.ownPixels, 2 * std::max(item.halfWidth, item.halfHeight)),
                  tint ? times(s.color, *tint) : s.color, list, engine))
        return;
    Color fill = times(placeholderColor(s.frame()), tint ? times(s.color, *tint) : s.color);
    float radius = std::min(std::min(item.halfWidth, item.halfHeight) * kPlaceholderRadius, kLargestRadius);
    list.quad(item.corners, {0.5f, 0.5f, 0.5f, 0.5f, kWhiteTexture}, fill,
              {item.halfWidth, item.halfHeight, radius});
    // Labels for the few big boxes of a frame, not for a thousand stamps.
    if (writing || tint || !labelPlaceholders || item.halfWidth < 32 || item.halfHeight < 8 ||
        ++labelled_[s.frame()] > 8)
        return;
    // The label sits upright at the box's centre, as small as needed to fit.
    float cx = (item.corners.x[0] + item.corners.x[2]) / 2, cy = (item.corners.y[0] + item.corners.y[2]) / 2;
    float glyph = std::min(14.0f, item.halfHeight * 0.5f);
    float width = DrawList::textWidth(s.frame(), glyph);
    float room = std::fabs(item.corners.x[1] - item.corners.x[0]) * 0.9f;
    if (width > room) glyph *= room / width;
    if (glyph < 7) return;
    Color ink{fill.r * 0.45f, fill.g * 0.45f, fill.b * 0.5f, s.color.a * 0.85f};
    list.textCentred(s.frame(), cx, cy, glyph, ink);
}

bool SceneDrawing::emitFrame(const SpriteFrame& f, const QuadCorners& corners, float shownPixels, Color color,
                             DrawList& list, Engine& engine) {
    std::string error;
    int id = textures_.lookup(f.texture, &error);
    if (!error.empty() && reported_.insert(f.texture).second) engine.logError(error);
    if (id <= 0) return false;
    textures_.noteDrawScale(id, shownPixels / float(std::max(f.width, f.height)));
    const TextureStore::Entry& t = textures_.entry(id);
    float w = float(t.width), h = float(t.height);
    list.quad(corners,
              {float(f.x) / w, float(f.y) / h, float(f.x + f.width) / w, float(f.y + f.height) / h, id},
              color);
    return true;
}

// A frame of the cut (its rim or band) on the cut's centre and axes, scaled to the rim's size. Only
// drawn art: a frame that the collection lacks or cannot read shows nothing.
void SceneDrawing::emitRim(const Item& item, const std::string& frame, DrawList& list, Engine& engine) {
    const Sprite& s = *item.sprite;
    const SpriteCollection* frames = engine.trySystem<SpriteCollection>();
    const SpriteFrame* f = frames ? frames->find(frame) : nullptr;
    if (!f) return;
    Vec3 own = s.drawSize();
    Vec3 size = s.rimSize.x == 0 && s.rimSize.y == 0 ? own : s.rimSize;
    float kx = own.x > 0 ? size.x / own.x : 1, ky = own.y > 0 ? size.y / own.y : 1;
    const QuadCorners& c = item.corners;
    float cx = (c.x[0] + c.x[2]) / 2, cy = (c.y[0] + c.y[2]) / 2;
    float axX = (c.x[1] - c.x[0]) / 2 * kx, axY = (c.y[1] - c.y[0]) / 2 * kx;
    float ayX = (c.x[3] - c.x[0]) / 2 * ky, ayY = (c.y[3] - c.y[0]) / 2 * ky;
    emitFrame(*f, cornersAround(cx, cy, axX, axY, ayX, ayY),
              2 * std::max(item.halfWidth * kx, item.halfHeight * ky), s.color, list, engine);
}

void SceneDrawing::emitParticles(const ParticleEffect& e, DrawList& list) const {
    float half = e.size / 2 / unitsPerPixel_;
    if (half <= 0) return;
    for (const Particle& p : e.particles()) {
        if (p.color.a <= 0) continue;
        float x = halfW_ + (p.position.x - camX_) / unitsPerPixel_;
        float y = halfH_ + (p.position.y - camY_) / unitsPerPixel_;
        QuadCorners c{{x - half, x + half, x + half, x - half}, {y - half, y - half, y + half, y + half}};
        list.quad(c, {0.5f, 0.5f, 0.5f, 0.5f, kWhiteTexture}, p.color, {half, half, half});
    }
}

} // namespace platform::render
