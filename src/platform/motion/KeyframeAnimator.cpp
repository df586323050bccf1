// Keyframe sampling, the animator's clock with its events, and the clip reader for scene files.
#include "platform/motion/KeyframeAnimator.h"

#include "platform/core/JsonFields.h"
#include "platform/media/Sprite.h"
#include "platform/ui/Button.h"

#include <algorithm>

namespace platform {

namespace {

// Clock slack so that a key time or event time is reached on the engine frame where it has passed,
// despite the rounding of the summed frame times.
constexpr double kSlack = 1e-6;

// Needs at least one key, which applyKeys ensures by skipping empty lists. Keys at 0 and 2 sampled
// at 0.5 blend with weight 0.25. Where two later keys share a time, the strict comparison passes
// over the first, so the value jumps there and the division never meets a zero span.
template <class Key> auto sample(const std::vector<Key>& keys, double t) {
    if (t <= keys.front().time) return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i)
        if (t < keys[i].time) {
            const Key& a = keys[i - 1];
            const Key& b = keys[i];
            return lerp(a.value, b.value, float((t - a.time) / (b.time - a.time)));
        }
    return keys.back().value;
}

Color operator+(Color a, Color b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}
// Components are not clamped, since the change between two additive offsets may be negative.
Color operator-(Color a, Color b) {
    return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
}

// The value a keyed property takes: the key value, or (additive) the property moved by the change of
// its offset since the last step, which leaves it exactly as it is while the offset holds still.
template <class V> V keyed(V current, V value, bool additive, V& added) {
    // With the last offset 0.2 and the new one 0.5, a property at 5 becomes 5.3. If something else
    // moved it to 8 in between, it becomes 8.3, so that move is kept.
    if (!additive) return value;
    V next = current + (value - added);
    added = value;
    return next;
}

// Keys [time, ...values] with times that never go back.
template <class Key, class Fill>
std::vector<Key> readKeys(const JsonFields& in, const char* field, size_t minValues, size_t maxValues,
                          Fill fill) {
    std::vector<Key> keys;
    // An absent field gives no keys and leaves the property alone, while a list that is present
    // but empty is an error.
    if (!in.has(field)) return keys;
    const nlohmann::json& list = in.at(field);
    std::string shape = minValues == maxValues ? "[time, x, y, z]" : "[time, r, g, b] or [time, r, g, b, a]";
    if (!list.is_array() || list.empty())
        in.fail("\"" + std::string(field) + "\" must be a list of keys " + shape);
    for (const nlohmann::json& k : list) {
        // The extra 1 counts the time in front of the values, so a colour key has 4 or 5 numbers.
        // The fill functions index the key without checks of their own and rely on this.
        if (!k.is_array() || k.size() < minValues + 1 || k.size() > maxValues + 1 ||
            !std::all_of(k.begin(), k.end(), [](const nlohmann::json& v) { return v.is_number(); }))
            in.fail("\"" + std::string(field) + "\" keys must be " + shape);
        Key key;
        key.time = k[0].get<float>();
        // Equal times are allowed and make a step in the value. The order matters to sample, and
        // to duration, which takes the last key as the latest.
        if (key.time < 0 || (!keys.empty() && key.time < keys.back().time))
            in.fail("\"" + std::string(field) + "\" key times must start at 0 or later and never go back");
        fill(key, k);
        keys.push_back(key);
    }
    return keys;
}

void fillVector(VectorKey& key, const nlohmann::json& k) {
    key.value = {k[1].get<float>(), k[2].get<float>(), k[3].get<float>()};
}

void fillColor(ColorKey& key, const nlohmann::json& k) {
    // A colour key without alpha is opaque.
    key.value = {k[1].get<float>(), k[2].get<float>(), k[3].get<float>(),
                 k.size() > 4 ? k[4].get<float>() : 1.0f};
}

} // namespace

float KeyframeClip::duration() const {
    // A given length wins even when keys lie beyond it. Otherwise the latest last entry counts,
    // and a clip with no keys or events lasts 0.
    if (length > 0) return length;
    float end = 0;
    for (auto* keys : {&position, &rotation, &scale})
        if (!keys->empty()) end = std::max(end, keys->back().time);
    if (!color.empty()) end = std::max(end, color.back().time);
    if (!events.empty()) end = std::max(end, events.back().time);
    return end;
}

// Neither time_ nor finished_ is reset here, so activation does not rewind the clip. Colour keys
// without a Sprite are only reported, and applyKeys then passes over them.
void KeyframeAnimator::onActivate() {
    engine().system<KeyframeAnimators>().add(*this);
    if (!clip.color.empty() && !object().tryGet<Sprite>())
        engine().logError("keyframe clip of \"" + object().name() + "\" has colour keys but no Sprite");
}

// Samples at time_, so advance must set that first. The added offsets carry over from cycle to
// cycle: when a loop falls from offset 0.5 back to 0, that 0.5 is taken off again.
void KeyframeAnimator::applyKeys() {
    Transform& t = object().transform();
    bool add = clip.additive;
    if (!clip.position.empty())
        t.setLocalPosition(keyed(t.localPosition(), sample(clip.position, time_), add, addedPosition_));
    if (!clip.rotation.empty())
        t.setLocalEuler(keyed(t.localEuler(), sample(clip.rotation, time_), add, addedRotation_));
    if (!clip.scale.empty())
        t.setLocalScale(keyed(t.localScale(), sample(clip.scale, time_), add, addedScale_));
    if (!clip.color.empty())
        if (Sprite* s = object().tryGet<Sprite>())
            s->color = keyed(s->color, sample(clip.color, time_), add, addedColor_);
}

bool KeyframeAnimator::callEvents(double from, double to, bool closed) {
    for (size_t i = 0; i < clip.events.size(); ++i) {
        // Events are compared slightly early, one at 1.5 as 1.499999, to match the slack in
        // advance. The clamp keeps an event at 0 inside a range that starts at 0. As the end is
        // normally left out, an event on the border of two steps is called by the later one only.
        double at = std::max(0.0, clip.events[i].time - kSlack);
        if (at < from || (!closed && at >= to)) continue;
        // Works on a copy, so the call stays intact even if the operation changes the clip.
        OperationCall call = clip.events[i].call;
        engine().guard([&] { call.invoke(); });
        if (!isLive() || !enabled()) return false;
    }
    return true;
}

void KeyframeAnimator::advance(double dt) {
    if (finished_) return;
    // Holds on to the animator for the whole step, since an event may remove it while its members
    // are still in use.
    auto keep = self<KeyframeAnimator>();
    double length = clip.duration();
    double from = time_, to = time_ + dt;
    // The end is reached up to the slack early, and time_ is then set to exactly the length. The
    // final pose and finished_ are in place before the last events run, and the closed range
    // includes an event at the very end.
    if (!clip.loop && to + kSlack >= length) {
        time_ = length;
        finished_ = true;
        applyKeys();
        callEvents(from, length, true);
        return;
    }
    // A looping clip of length 0 would never leave the loop below, because subtracting the length
    // would not bring the time down.
    if (length <= 0) return applyKeys();
    // Each pass completes one cycle, so a long step skips no events. With length 2, time 1.9 and
    // dt 2.3, it calls those in [1.9, 2), then [0, 2), and leaves [0, 0.2) for the call after the
    // loop. The slack can make the remainder slightly negative, hence the clamp to 0.
    while (to + kSlack >= length) {
        if (!callEvents(from, length, false)) return;
        from = 0;
        to = std::max(0.0, to - length);
    }
    time_ = to;
    applyKeys();
    callEvents(from, to, false);
}

void KeyframeAnimator::readClip(KeyframeAnimator& a, const nlohmann::json& j, const ReferenceResolver& r) {
    JsonFields in(j, "clip",
                  {"loop", "additive", "length", "position", "rotation", "scale", "color", "events"});
    // Filled apart and moved into the animator at the end, so an error part way leaves its clip as
    // it was.
    KeyframeClip c;
    in.read("loop", c.loop);
    in.read("additive", c.additive);
    in.readPositive("length", c.length, true);
    c.position = readKeys<VectorKey>(in, "position", 3, 3, fillVector);
    c.rotation = readKeys<VectorKey>(in, "rotation", 3, 3, fillVector);
    c.scale = readKeys<VectorKey>(in, "scale", 3, 3, fillVector);
    c.color = readKeys<ColorKey>(in, "color", 3, 4, fillColor);
    if (in.has("events")) {
        const nlohmann::json& list = in.at("events");
        if (!list.is_array()) in.fail("\"events\" must be a list");
        for (const nlohmann::json& e : list) {
            if (!e.is_object() || !e.contains("time") || !e["time"].is_number() || e["time"].get<float>() < 0)
                in.fail("each event needs a \"time\" of 0 or more");
            // The time is taken out so that readOperationCall gets only the fields that describe
            // the call.
            nlohmann::json binding = e;
            binding.erase("time");
            c.events.push_back({e["time"].get<float>(), readOperationCall(binding, r)});
        }
        // The file may list events in any order, but duration reads the last one as the latest and
        // callEvents goes through them in sequence. The stable sort keeps file order for events at
        // the same time.
        std::stable_sort(c.events.begin(), c.events.end(),
                         [](const KeyEvent& x, const KeyEvent& y) { return x.time < y.time; });
    }
    a.clip = std::move(c);
}

void KeyframeAnimators::advance(double dt) {
    // Each animator has its own guard, so a failure in one does not keep the rest from advancing.
    animators_.forEachRunning([&](KeyframeAnimator& a) { a.engine().guard([&] { a.advance(dt); }); });
}

} // namespace platform
