// Transforms (world placement through parents, the changed flag), the camera mapping and ray casts.
#include "platform/core/Engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace platform;

namespace {

void expectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Transform, ChangedFlagRisesOnlyOnRealChanges) {
    Engine e;
    Transform& t = e.create("Spoon")->transform();
    t.clearChanged();
    t.setPosition({0, 0, 0});
    t.setLocalEuler({0, 0, 0});
    t.setLocalScale({1, 1, 1});
    EXPECT_FALSE(t.hasChanged()) << "writing the values it already has";
    t.setPosition({0.5f, 0, 0});
    EXPECT_TRUE(t.hasChanged());
    t.clearChanged();
    t.setLocalEuler({0, 0, 10});
    EXPECT_TRUE(t.hasChanged());
}

TEST(Transform, ParentMovesChildrenAndReparentingKeepsWorldPlacement) {
    Engine e;
    Object& holder = *e.create("Holder");
    holder.transform().setPosition({1, 2, 0});
    holder.transform().setLocalScale({2, 2, 1});
    Object& milk = *e.create("Milk");
    milk.transform().setPosition({3, 4, 0});
    milk.transform().setLocalEuler({0, 0, 30});
    milk.transform().setParent(&holder);
    expectNear(milk.transform().position(), {3, 4, 0});
    expectNear(milk.transform().localPosition(), {1, 1, 0});
    expectNear(milk.transform().lossyScale(), {1, 1, 1});
    EXPECT_FLOAT_EQ(milk.transform().euler().z, 30);
    milk.transform().clearChanged();
    holder.transform().setPosition({0, 0, 0});
    expectNear(milk.transform().position(), {2, 2, 0});
    EXPECT_TRUE(milk.transform().hasChanged());
}

TEST(Transform, WorldRotationThroughARotatedParent) {
    Engine e;
    Object& p = *e.create("P");
    p.transform().setLocalEuler({0, 0, 90});
    Object& c = *e.create("C", &p);
    c.transform().setLocalPosition({1, 0, 0});
    expectNear(c.transform().position(), {0, 1, 0});
    c.transform().setEuler({0, 0, 120});
    EXPECT_NEAR(c.transform().localEuler().z, 30, 1e-3);
}

TEST(Camera, ScreenAndWorldMapBothWays) {
    Camera cam;
    cam.setScreen(1280, 720);
    expectNear(cam.screenToWorld({640, 360, 0}), {0, 0, -10});
    expectNear(cam.screenToWorld({1280, 720, 0}), {5.0f * 1280 / 720, 5, -10});
    Vec3 s = cam.worldToScreen({1.5f, -2, 0});
    expectNear(cam.screenToWorld(s), {1.5f, -2, 0}); // depth comes back as the distance from the camera
}

struct RayFixture : ::testing::Test {
    Engine e;
    Collider& box(const char* name, Vec3 pos, Vec3 size, const char* tag = "Untagged") {
        Object& o = *e.create(name);
        o.setTag(tag);
        o.transform().setPosition(pos);
        auto& c = o.add<Collider>();
        c.setSize(size);
        return c;
    }
    std::optional<RaycastHit> cast(float x, float y, float maxDistance = 100) {
        Vec3 s = e.camera().worldToScreen({x, y, 0});
        return e.physics().raycast(e.camera().screenRay(s.x, s.y), maxDistance);
    }
};

TEST_F(RayFixture, NearestHitWinsAndDisabledOrDistantCollidersAreSkipped) {
    box("cupcake", {0, 0, 0}, {4, 4, 1});
    Collider& cell = box("cell", {0.5f, 0.5f, -1}, {0.5f, 0.5f, 0.5f}, "bee");
    box("far", {0, 0, 200}, {50, 50, 1});
    e.tick({});
    auto hit = cast(0.5f, 0.5f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "cell");
    EXPECT_EQ(hit->tag(), "bee");
    EXPECT_EQ(cast(1.9f, 1.9f)->object->name(), "cupcake");
    EXPECT_FALSE(cast(3, 3)) << "the far box lies beyond the ray's length";
    cell.setEnabled(false);
    EXPECT_EQ(cast(0.5f, 0.5f)->object->name(), "cupcake");
    EXPECT_FALSE(cast(0.5f, 0.5f, 5)) << "length is counted from the near plane";
}

TEST_F(RayFixture, RotatedAndZeroScaledBoxes) {
    Collider& c = box("diamond", {0, 0, 0}, {2, 2, 1});
    c.object().transform().setLocalEuler({0, 0, 45});
    Collider& hidden = box("hidden", {5, 0, 0}, {2, 2, 1});
    hidden.object().transform().setLocalScale({0, 0, 0});
    e.tick({});
    EXPECT_TRUE(cast(0, 1.35f));
    EXPECT_FALSE(cast(0.9f, 0.9f)) << "corner of the unrotated square is outside the diamond";
    EXPECT_FALSE(cast(5, 0)) << "a box scaled to nothing is not hit";
}

// A cast's quick box test may only skip boxes the exact test misses: rays along the axes and
// oblique ones, on and just beside the faces of boxes near and far from the origin, find what the
// exact test of each box alone finds.
TEST_F(RayFixture, QuickTestNeverChangesWhatACastHits) {
    struct Case {
        Vec3 centre, size;
    };
    for (Case k : {Case{{0, 0, 0}, {2, 2, 2}}, Case{{1e4f, -3e3f, 5}, {16, 16, 16}},
                   Case{{-7, 0.25f, 0}, {0, 3, 1}}}) {
        Engine fresh;
        Object& o = *fresh.create("box");
        o.transform().setPosition(k.centre);
        o.add<Collider>().setSize(k.size);
        fresh.tick({});
        Collider::Box b = o.get<Collider>().worldBox();
        uint32_t seed = 12345;
        auto next = [&] { return (seed = seed * 1664525u + 1013904223u) >> 8; };
        for (int i = 0; i < 2000; ++i) {
            // A point on, just inside or just outside a face, or anywhere near the box.
            Vec3 p = k.centre;
            int face = int(next() % 3);
            for (int a = 0; a < 3; ++a) {
                float half = std::max(k.size[a], 1e-4f) * 0.5f;
                p[a] += (float(next() % 2001) / 1000.0f - 1.0f) * half * 1.5f;
            }
            float edge = k.centre[face] + (next() % 2 ? 0.5f : -0.5f) * std::max(k.size[face], 1e-4f);
            int nudge = int(next() % 3) - 1;
            p[face] = nudge == 0 ? edge : std::nextafter(edge, nudge > 0 ? INFINITY : -INFINITY);
            Vec3 d{0, 0, 0};
            if (next() % 2) {
                d[int(next() % 3)] = next() % 2 ? 1.0f : -1.0f; // along an axis
            } else {
                d = {float(next() % 200) - 100.0f, float(next() % 200) - 100.0f,
                     float(next() % 200) - 100.0f};
                if (length(d) == 0) d = {1, 0, 0};
                d = d * (1.0f / length(d));
            }
            Ray ray{p - d * 50.0f, d};
            auto exact = Physics::intersect(ray, b);
            auto hit = fresh.physics().raycast(ray, 1000);
            ASSERT_EQ(bool(exact), bool(hit)) << "ray " << i << " of the box at " << k.centre.x;
            if (exact) {
                EXPECT_EQ(*exact, hit->distance);
            }
        }
    }
}

// A world of boxes the quick test finds hard (far from the origin, tiny, huge, thin, turned,
// scaled, under a moved parent) plus some a cast must skip: rays along the axes both ways and
// oblique ones, aimed on and just beside each box's faces, find the nearest of what the exact test
// of each box alone finds. Also after a box from the middle of the list is gone and others moved.
TEST(RayCast, NearestOfTheExactHitsAmongManyBoxes) {
    Engine e;
    struct Case {
        Vec3 centre, size, euler{}, scale{1, 1, 1};
    };
    const std::vector<Case> cases = {
        {{0, 0, 0}, {2, 2, 2}},
        {{3, 0, 0}, {0, 0, 0}},                      // as small as a box gets
        {{0, 3e12f, 0}, {1e12f, 1e12f, 1e12f}},      // huge
        {{1e6f, -1e6f, 3}, {2, 2, 2}},               // far out
        {{3e7f, 5, 0}, {16, 16, 16}},                // a few units in the last place
        {{-5, 5, 0}, {3, 1, 1}, {0, 0, 30}},         // turned
        {{0, -6, 2}, {1, 1, 1}, {}, {2, 0.5f, 3}},   // scaled
        {{-7, 0.25f, 0}, {0, 3, 1}},                 // thin
        {{6, 6, -4}, {1, 2, 3}, {20, 40, 60}},       // turned about every axis
        {{-1e-3f, 1e-3f, 0}, {1e-3f, 1e-3f, 1e-3f}}, // tiny near the origin
    };
    std::vector<Object*> boxes;
    for (const Case& k : cases) {
        Object& o = *e.create("box" + std::to_string(boxes.size()));
        o.transform().setPosition(k.centre);
        o.transform().setLocalEuler(k.euler);
        o.transform().setLocalScale(k.scale);
        o.add<Collider>().setSize(k.size);
        boxes.push_back(&o);
    }
    // Under a moved parent, and boxes no default cast may hit.
    Object& parent = *e.create("parent");
    parent.transform().setPosition({40, -40, 0});
    Object& child = *e.create("child", &parent);
    child.transform().setLocalPosition({1, 1, 0});
    child.add<Collider>().setSize({2, 2, 2});
    boxes.push_back(&child);
    // Unturned and unscaled themselves, but not only moved through their parents; and one turned
    // by -0, which the matrix takes the general way.
    Object& scaled = *e.create("scaled");
    scaled.transform().setPosition({-30, -30, 0});
    scaled.transform().setLocalScale({2, 3, 1});
    // (Not under the scaled one: a turn under a stretch skews the box, which the exact test does
    // not take as its true shape.)
    Object& turned = *e.create("turned", &parent);
    turned.transform().setLocalEuler({0, 0, 50});
    for (Object* p : {&scaled, &turned, &child}) {
        Object& o = *e.create(std::string("under ") + p->name(), p);
        o.transform().setLocalPosition({2, 1, 0});
        o.add<Collider>().setSize({1, 2, 1});
        boxes.push_back(&o);
    }
    Object& minusZero = *e.create("minus zero");
    minusZero.transform().setPosition({12, -12, 0});
    minusZero.transform().setLocalEuler({-0.0f, 0, 0});
    minusZero.add<Collider>().setSize({1, 1, 1});
    boxes.push_back(&minusZero);
    Object& ignored = *e.create("ignored");
    ignored.setLayer(kIgnoreRaycastLayer);
    Object& hidden = *e.create("hidden");
    Object& disabled = *e.create("disabled");
    for (Object* o : {&ignored, &hidden, &disabled}) {
        o->transform().setPosition({0, 0, 0.5f});
        o->add<Collider>().setSize({3, 3, 3});
    }
    Object& trigger = *e.create("trigger");
    trigger.transform().setPosition({0, 20, 0});
    trigger.add<Collider>().isTrigger = true;
    boxes.push_back(&trigger);
    e.tick({});
    hidden.setActive(false);
    disabled.get<Collider>().setEnabled(false);

    uint32_t seed = 777;
    auto next = [&] { return (seed = seed * 1664525u + 1013904223u) >> 8; };
    auto check = [&](const char* when) {
        for (Object* target : boxes) {
            Collider::Box tb = target->get<Collider>().worldBox();
            for (int i = 0; i < 300; ++i) {
                // A point on, just inside or just outside a face of the target's box, or near it.
                Vec3 p = tb.center;
                for (const Vec3& a : tb.axis)
                    p += a * (float(next() % 2001) / 1000.0f - 1.0f) * 1.2f;
                int face = int(next() % 3);
                Vec3 edge = tb.center + tb.axis[face] * (next() % 2 ? 1.0f : -1.0f);
                int nudge = int(next() % 3) - 1;
                if (next() % 2)
                    for (int a = 0; a < 3; ++a)
                        p[a] =
                            nudge == 0 ? edge[a] : std::nextafter(edge[a], nudge > 0 ? INFINITY : -INFINITY);
                Vec3 d{0, 0, 0};
                if (next() % 2) {
                    d[int(next() % 3)] = next() % 2 ? 1.0f : -1.0f;
                } else {
                    d = {float(next() % 200) - 100.0f, float(next() % 200) - 100.0f,
                         float(next() % 200) - 100.0f};
                    if (length(d) == 0) d = {1, 0, 0};
                    d = d * (1.0f / length(d));
                }
                float back = next() % 4 == 0 ? 0.0f : 50.0f; // some start right at the box
                Ray ray{p - d * back, d};
                const float reach = 1e30f;
                std::optional<float> nearest;
                for (Object* o : boxes) {
                    auto t = Physics::intersect(ray, o->get<Collider>().worldBox());
                    if (t && *t <= reach && (!nearest || *t < *nearest)) nearest = t;
                }
                auto hit = e.physics().raycast(ray, reach);
                ASSERT_EQ(bool(nearest), bool(hit)) << when << ": ray " << i << " at " << target->name();
                if (!hit) continue;
                EXPECT_EQ(*nearest, hit->distance) << when << ": ray " << i << " at " << target->name();
                EXPECT_EQ(Physics::intersect(ray, hit->collider->worldBox()), hit->distance);
                EXPECT_NE(hit->object, &ignored);
                EXPECT_NE(hit->object, &hidden);
                EXPECT_NE(hit->object, &disabled);
            }
        }
    };
    check("first");
    e.destroy(boxes[3]);
    boxes.erase(boxes.begin() + 3);
    e.tick({});
    boxes[0]->transform().setPosition({0, 0, -3});
    boxes[4]->transform().setLocalEuler({0, 0, 0});  // turned back straight
    boxes[5]->transform().setLocalEuler({0, 90, 0}); // no longer only moved
    parent.transform().setPosition({-40, 40, 8});
    scaled.transform().setLocalScale({1, 1, 1});
    check("after a box is gone and others moved");
}

// Boxes at or beyond what a float holds: whatever the exact test makes of them, a cast makes too
// (a value that is not a number never rules a box out).
TEST(RayCast, BoxesBeyondFloatRangeAsTheExactTestHasThem) {
    struct Case {
        Vec3 centre, size;
    };
    const float inf = INFINITY, nan = NAN;
    for (Case k : {Case{{nan, 0, 0}, {1, 1, 1}}, Case{{0, 0, 0}, {inf, 1, 1}}, Case{{0, 0, 0}, {nan, 1, 1}},
                   Case{{3e38f, 0, 0}, {3e38f, 1, 1}}, Case{{-3e38f, 5, 0}, {1e30f, 1e30f, 1}},
                   Case{{0, inf, 0}, {1, 1, 1}}}) {
        Engine e;
        Object& o = *e.create("box");
        o.transform().setPosition(k.centre);
        o.add<Collider>().setSize(k.size);
        e.tick({});
        for (Ray ray :
             {Ray{{0, 0, -10}, {0, 0, 1}}, Ray{{5, 5, 5}, {-1, 0, 0}}, Ray{{-3e38f, 0, 0}, {1, 0, 0}},
              Ray{{1, 2, 3}, {0.6f, 0.8f, 0}}, Ray{{0, 0, 0}, {0, -1, 0}}, Ray{{inf, 0, 0}, {-1, 0, 0}},
              Ray{{0, 0, 0}, {nan, 1, 0}}}) {
            auto exact = Physics::intersect(ray, o.get<Collider>().worldBox());
            auto hit = e.physics().raycast(ray, inf);
            ASSERT_EQ(bool(exact), bool(hit)) << k.centre.x << " " << k.size.x << " from " << ray.origin.x;
            if (exact) {
                EXPECT_EQ(*exact, hit->distance);
            }
        }
    }
}

// Casts keep packed bounds of every box: a box moved (itself or through its parent), resized or
// recentred since the last cast, or a collider gone from the middle of the list, is found where it
// now is, also between two casts of one frame.
TEST_F(RayFixture, BoxesChangedBetweenCastsAreHitWhereTheyNowAre) {
    Object& holder = *e.create("holder");
    Collider& a = box("a", {0, 0, 0}, {1, 1, 1});
    Collider& b = box("b", {10, 0, 0}, {1, 1, 1});
    Collider& c = box("c", {-10, 0, 0}, {1, 1, 1});
    c.object().transform().setParent(&holder);
    e.tick({});
    ASSERT_TRUE(cast(0, 0));
    EXPECT_FALSE(cast(3, 0));

    a.object().transform().setPosition({3, 0, 0});
    EXPECT_EQ(cast(3, 0)->object, &a.object()) << "moved";
    EXPECT_FALSE(cast(0, 0));
    a.setSize({8, 1, 1});
    EXPECT_EQ(cast(0, 0)->object, &a.object()) << "resized";
    a.setCenter({-4, 0, 0});
    EXPECT_FALSE(cast(6, 0)) << "recentred";
    EXPECT_EQ(cast(-2, 0)->object, &a.object());

    holder.transform().setPosition({0, 5, 0});
    EXPECT_FALSE(cast(-10, 0));
    EXPECT_EQ(cast(-10, 5)->object, &c.object()) << "moved through its parent";

    e.destroy(&a.object());
    e.tick({});
    EXPECT_FALSE(cast(-2, 0));
    EXPECT_EQ(cast(10, 0)->object, &b.object()) << "the later boxes keep their bounds";
    EXPECT_EQ(cast(-10, 5)->object, &c.object());
    b.object().transform().setPosition({20, 0, 0});
    EXPECT_EQ(cast(20, 0)->object, &b.object());
    EXPECT_FALSE(cast(10, 0));
}

} // namespace
