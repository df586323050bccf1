// The engine's index of objects by name. One open-addressed table keyed by the name's hash, each
// slot holding its name's first object and, for a short name, the name itself, so a lookup hashes
// the name once, compares it in the slot without allocating, and mostly touches one slot and one
// object. Objects of one name
// stay in the order they were added (stamp copies can share a name by the thousand).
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
    // The first object under the name, in the order added, that accept(Object*) takes; nullptr when none.
    template <class F> Object* find(std::string_view name, F&& accept) const;
    // Every object under the name, in the order added.
    const std::vector<Object*>& objects(std::string_view name) const;

  private:
    static constexpr size_t kHead = 11; // names this long or shorter are kept in the slot
    struct Slot {
        uint64_t hash = 0;
        Object* first = nullptr; // its entry's first object
        uint32_t entry = 0;      // 0: an empty slot
        uint8_t length = 0;      // of the name; kLong: longer than kHead, compared in the entry
        char head[kHead] = {};
    };
    static constexpr uint8_t kLong = 0xff;
    struct Entry {
        std::string name;
        std::vector<Object*> objects;
        bool dirty = false; // noted for the next sweep
    };
    static constexpr size_t kNone = ~size_t(0);
    static uint64_t hashOf(std::string_view name);
    bool holds(const Slot& s, std::string_view name, uint64_t hash) const {
        if (s.hash != hash) return false;
        if (s.length != kLong)
            return s.length == name.size() && std::memcmp(s.head, name.data(), s.length) == 0;
        return entries_[s.entry].name == name;
    }
    size_t slotOf(std::string_view name, uint64_t hash) const {
        if (slots_.empty()) return kNone;
        size_t mask = slots_.size() - 1;
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            const Slot& s = slots_[i];
            if (!s.entry) return kNone;
            if (holds(s, name, hash)) return i;
        }
    }
    void grow();
    void eraseSlot(size_t at);
    // After the entry's list changed: the slot follows its first object, or both go when it is empty.
    void settle(size_t slot);
    void sweepEntry(uint32_t entry, bool (*isDead)(const void*, Object*), const void* context);

    std::vector<Slot> slots_; // a power of two long, at most half full
    std::vector<Entry> entries_{1};
    std::vector<uint32_t> free_, dirty_;
    size_t used_ = 0;
};

// A short multiply-and-shift hash, inline: names are mostly a few bytes long.
inline uint64_t NameIndex::hashOf(std::string_view name) {
    constexpr uint64_t kMul = 0x9e3779b97f4a7c15ull;
    uint64_t h = name.size() * kMul;
    const char* p = name.data();
    size_t n = name.size();
    for (; n >= 8; p += 8, n -= 8) {
        uint64_t w;
        std::memcpy(&w, p, 8);
        h = (h ^ w) * kMul;
        h ^= h >> 32;
    }
    uint64_t w = 0;
    for (size_t k = 0; k < n; ++k)
        w |= uint64_t(uint8_t(p[k])) << (8 * k);
    h = (h ^ w) * kMul;
    h ^= h >> 29;
    h *= 0xbf58476d1ce4e5b9ull;
    return h ^ (h >> 32);
}

template <class F> Object* NameIndex::find(std::string_view name, F&& accept) const {
    size_t at = slotOf(name, hashOf(name));
    if (at == kNone) return nullptr;
    const Slot& s = slots_[at];
    if (accept(s.first)) return s.first;
    const std::vector<Object*>& all = entries_[s.entry].objects;
    for (size_t k = 1; k < all.size(); ++k)
        if (accept(all[k])) return all[k];
    return nullptr;
}

template <class F> void NameIndex::sweep(F&& isDead) {
    using Test = std::remove_reference_t<F>;
    auto call = [](const void* f, Object* o) -> bool { return (*static_cast<const Test*>(f))(o); };
    for (uint32_t e : dirty_)
        sweepEntry(e, call, &isDead);
    dirty_.clear();
}

} // namespace platform
