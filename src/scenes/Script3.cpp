// The decoration scene's steps. Objects are looked up anew at each use; a missing one stops the
// step in progress (the engine logs it), except destruction, which skips it.
#include "scenes/Script3.h"

#include "ads/AdsHandler.h"
#include "core/GameManager.h"
#include "eating/EatRect.h"
#include "eating/EatScript.h"
#include "platform/media/Particles.h"
#include "platform/media/Sound.h"
#include "platform/media/Sprite.h"
#include "platform/motion/KeyframeAnimator.h"
#include "platform/motion/Tween.h"

namespace game {

namespace tw = platform::tween;

namespace {

// Serves the free helpers below. Inside Script3's own methods the plain name engine() finds the
// member inherited from SceneController first.
platform::Engine& engine() {
    return platform::Engine::current();
}
platform::ObjectRef find(std::string_view name) {
    return engine().find(name);
}
void playSound(std::string_view name) {
    find(name)->get<platform::SoundSource>().play();
}
void enableAnimator(std::string_view name) {
    find(name)->get<platform::KeyframeAnimator>().setEnabled(true);
}
// The object is looked up once and held by reference, so the animator is removed from the same
// object it was read from.
void removeAnimator(std::string_view name) {
    platform::Object& o = *find(name);
    o.removeComponent(o.get<platform::KeyframeAnimator>());
}

} // namespace

// Cake and cream are only read here: Cake 3 with cream 2 shows "Cupcake-3" and "Cream-2". The
// advert is requested last, once both pictures are set.
void Script3::onActivate() {
    const GameManager& g = GameManager::Instance();
    tw::jump(find("CupCake"), {0, -1.19f, 0}, 1, 1, 1, {.delay = 1});
    find("CupCake")->get<platform::Sprite>().show("Cupcake-" + std::to_string(g.Cake));
    find("Cream")->get<platform::Sprite>().show("Cream-" + std::to_string(g.cream));
    AdsHandler::Instance().ShowVideoAd();
}

void Script3::btnenable() {
    playSound("Dip");
    for (const char* name : {"HornBtn", "EarBtn", "CreamBtn", "EyeBtn"})
        enableAnimator(name);
}

void Script3::AAA() {
    playSound("Dip");
}
void Script3::BBB() {
    playSound("Dip");
}
void Script3::CCC() {
    playSound("Dip");
}

// Leaves one of the four panels active: C passes 1, so entry 1 goes on and 0, 2 and 3 go off.
// Entries are checked one at a time, so a list of two has both panels switched before i = 2
// throws.
void Script3::showPanel(size_t index) {
    for (size_t i = 0; i < 4; ++i) {
        if (i >= Panels.size()) throw platform::MissingObject("Panels has no entry " + std::to_string(i));
        Panels[i]->setActive(i == index);
    }
}

void Script3::H() {
    showPanel(0);
}
void Script3::C() {
    showPanel(1);
}
void Script3::E() {
    showPanel(2);
}
void Script3::EA() {
    showPanel(3);
}

void Script3::next() {
    for (const char* name : {"Button", "Canvas", "HornBtn", "EarBtn", "CreamBtn", "EyeBtn"})
        engine().destroy(find(name));
    find("P1")->get<platform::ParticleEffect>().play();
    playSound("P1");
    removeAnimator("Kan");
    removeAnimator("Eye");
    // The tween callbacks run after next has returned, so each carries its own copy of this
    // handle. music runs as a button starts to grow, at about 1, 1.5 and 2 s. enabanima hangs on
    // "Rate" because it finishes last, at about 3 s, when all three buttons have reached full
    // size.
    auto keep = self<Script3>();
    tw::scale(find("Text"), {1, 1, 1}, 1, {.delay = 1});
    tw::scale(find("Home"), {1, 1, 1}, 1, {.delay = 1, .onStart = [keep] { keep->music(); }});
    tw::scale(find("Reply"), {1, 1, 1}, 1, {.delay = 1.5, .onStart = [keep] { keep->music(); }});
    tw::scale(
        find("Rate"), {1, 1, 1}, 1,
        {.delay = 2, .onStart = [keep] { keep->music(); }, .onComplete = [keep] { keep->enabanima(); }});
}

void Script3::music() {
    playSound("Dip");
    platform::Object& bg = *find("Bg");
    bg.add<EatRect>();
    bg.add<EatScript>();
}

void Script3::enabanima() {
    for (const char* name : {"Home", "Reply", "Rate"})
        enableAnimator(name);
}

// Only the children go; "Container" itself stays. With no children the loop does nothing, but the
// effect, sound and interstitial still follow.
void Script3::Re() {
    // Destruction waits for the end of the frame, so the count stays put while the loop runs.
    for (int i = 0; i < find("Container")->transform().childCount(); ++i)
        engine().destroy(find("Container")->transform().children()[size_t(i)]);
    find("P2")->get<platform::ParticleEffect>().play();
    playSound("P2");
    AdsHandler::Instance().ShowIntestitial();
}

void Script3::home() {
    loadScene(Scene::Title);
}

void Script3::reply() {
    loadScene(Scene::Kitchen);
}

void Script3::rate() {
    platform::App& app = engine().app();
    app.openLink(storePage(app.settings.storeUrl, app.applicationId()));
}

// Trailing slashes are dropped so that the join has exactly one: a base ending in "shop//"
// continues as "shop/store/apps/details". An empty base is accepted and yields a path that starts
// with the slash.
std::string Script3::storePage(const std::string& storeUrl, const std::string& applicationId) {
    std::string base = storeUrl;
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    return base + "/store/apps/details?id=" + percentEncode(applicationId);
}

std::string percentEncode(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // The unsigned type matters: a negative char would make c >> 4 a negative index into kHex.
    // Multi-byte UTF-8 characters are escaped one byte at a time.
    for (unsigned char c : text) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                          c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += char(c);
        } else {
            out += '%';
            // High half first, then low: '/' is 0x2F, so the indexes are 2 and 15 and the result
            // is "%2F".
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

} // namespace game
