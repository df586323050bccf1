// The engine's index of objects by name. One open-addressed table keyed by the name's hash, each
// slot holding its name's first object and, for a short name, the name itself, so a lookup hashes
// the name once, compares it in the slot without allocating, and mostly touches one slot and one
// object. Objects of one name
// stay in the order they were added (stamp copies can share a name by the thousand). A slot also
// remembers that accept took its first object, so a repeated lookup skips the walk up that
// object's parents until something that could change the answer happens.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace platform {

class Object;

class NameIndex {
  public:
    // Adds an object under its current name, after those already there.
    void add(Object& o);
    // Takes an object out from under `name` (its name before a rename).
    void remove(Object& o, std::string_view name);
    // Notes that an object under its name has died; the next sweep drops it.
    void noteDead(const Object& o);
    // Drops the objects for which isDead(Object*) holds from the names noted since the last sweep.
    template <class F> void sweep(F&& isDead);
    // The first object under the name, in the order added, that is active in the hierarchy; nullptr
    // when none. A yes for the name's first object is remembered until forgetAnswers().
    Object* findActive(std::string_view name) const;
    // Whether some object is active in the hierarchy may have changed (it was destroyed, shown,
    // hidden or moved to another parent).
    void forgetAnswers() {
        if (++answers_ == 0) forgetAllAnswers();
    }
    // Every object under the name, in the order added.
    const std::vector<Object*>& objects(std::string_view name) const;

  private:
    static constexpr size_t kHead = 11; // names this long or shorter are kept in the slot
    static constexpr uint8_t kLong = 0xff;
    // The length of a name (kLong: longer than kHead, compared in the entry) in the low byte of
    // `low`, then a short name's bytes, zero-padded, as one little-endian number across `low` and
    // `high`: compared whole, in two words, and worked out in registers.
    struct Key {
        uint64_t low = 0;
        uint32_t high = 0;
        Key() = default;
        explicit Key(std::string_view name) {
            size_t n = name.size();
            const char* p = name.data();
            if (n > kHead) {
                low = kLong;
                return;
            }
            // The first eight bytes and the last three, from loads that may overlap (the bytes they
            // share are the same, so or-ing them changes nothing).
            uint64_t head = 0;
            uint32_t tail = 0;
            if (n >= 8) {
                head = load<uint64_t>(p);
                if (n > 8) tail = load<uint32_t>(p + n - 4) >> (8 * (12 - n));
            } else if (n >= 4) {
                head = load<uint32_t>(p) | (uint64_t(load<uint32_t>(p + n - 4)) << (8 * (n - 4)));
            } else if (n > 0) {
                head = uint64_t(uint8_t(p[0])) | uint64_t(uint8_t(p[n / 2])) << (8 * (n / 2)) |
                       uint64_t(uint8_t(p[n - 1])) << (8 * (n - 1));
            }
            low = n | (head << 8);
            high = uint32_t(head >> 56) | (tail << 8);
        }
        template <class T> static T load(const char* p) {
            T v;
            std::memcpy(&v, p, sizeof v);
            return v;
        }
        bool isLong() const { return uint8_t(low) == kLong; }
    };
    // 32 bytes: a cache line holds two. A lookup answered before reads its slot and the first
    // line of its first object, whatever the object's parents.
    struct Slot {
        uint32_t hash = 0;   // the low half of the name's hash
        uint32_t entry = 0;  // 0: an empty slot
        uint64_t keyLow = 0; // its Key, in two words
        uint32_t keyHigh = 0;
        // The first object was found active while this is the index's present answers_.
        mutable uint32_t accepted = 0;
        Object* first = nullptr; // its entry's first object
    };
    static_assert(sizeof(Slot) == 32);
    struct Entry {
        std::string name;
        std::vector<Object*> objects;
        bool dirty = false; // noted for the next sweep
    };
    static constexpr size_t kNone = ~size_t(0);
    static uint64_t hashOf(std::string_view name) { return hashOf(name, Key(name)); }
    static uint64_t hashOf(std::string_view name, const Key& key);
    static uint64_t hashLong(std::string_view name);
    bool holds(const Slot& s, std::string_view name, const Key& key, uint64_t hash) const {
        if (s.hash != uint32_t(hash) || s.keyLow != key.low || s.keyHigh != key.high) return false;
        return !key.isLong() || entries_[s.entry].name == name;
    }
    [[gnu::always_inline]] size_t slotOf(std::string_view name) const {
        if (!mask_) return kNone;
        Key key(name);
        uint64_t hash = hashOf(name, key);
        size_t mask = mask_;
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            const Slot& s = slots_[i];
            if (!s.entry) return kNone;
            if (holds(s, name, key, hash)) return i;
        }
    }
    void grow();
    void eraseSlot(size_t at);
    // After the entry's list changed: the slot follows its first object, or both go when it is empty.
    void settle(size_t slot);
    void sweepEntry(uint32_t entry, bool (*isDead)(const void*, Object*), const void* context);
    void forgetAllAnswers();
    // A lookup whose answer is not remembered.
    Object* findAfresh(const Slot& s) const;

    std::vector<Slot> slots_; // a power of two long, at most three quarters full: small
                              // enough to stay in cache among many names
    std::vector<Entry> entries_{1};
    std::vector<uint32_t> free_, dirty_;
    size_t used_ = 0;
    size_t mask_ = 0;      // slots_.size() - 1 once there are slots
    uint32_t answers_ = 1; // raised by forgetAnswers; a slot's 0 is never good
};

// A short multiply-and-shift hash, inline: names are mostly a few bytes long, and those are hashed
// from their key's two words.
inline uint64_t NameIndex::hashOf(std::string_view name, const Key& key) {
    constexpr uint64_t kMul = 0x9e3779b97f4a7c15ull;
    uint64_t h = key.isLong() ? hashLong(name) : (key.low * kMul) ^ key.high;
    h *= kMul;
    h ^= h >> 29;
    h *= 0xbf58476d1ce4e5b9ull;
    return h ^ (h >> 32);
}

inline Object* NameIndex::findActive(std::string_view name) const {
    size_t at = slotOf(name);
    if (at == kNone) return nullptr;
    const Slot& s = slots_[at];
    if (s.accepted == answers_) [[likely]]
        return s.first;
    return findAfresh(s);
}

template <class F> void NameIndex::sweep(F&& isDead) {
    using Test = std::remove_reference_t<F>;
    auto call = [](const void* f, Object* o) -> bool { return (*static_cast<const Test*>(f))(o); };
    for (uint32_t e : dirty_)
        sweepEntry(e, call, &isDead);
    dirty_.clear();
}

} // namespace platform
