// The engine's index of objects by name. One open-addressed table keyed by the name's hash, each
// slot holding its name's first object, so a lookup hashes the name once, compares it in place
// without allocating, and mostly touches one slot, one list and one object. Objects of one name
// stay in the order they were added (stamp copies can share a name by the thousand).
#pragma once

#include <cstdint>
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
    struct Slot {
        uint64_t hash = 0;
        Object* first = nullptr; // its entry's first object
        uint32_t entry = 0;      // 0: an empty slot
    };
    struct Entry {
        std::string name;
        std::vector<Object*> objects;
        bool dirty = false; // noted for the next sweep
    };
    static constexpr size_t kNone = ~size_t(0);
    static uint64_t hashOf(std::string_view name);
    size_t slotOf(std::string_view name, uint64_t hash) const;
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
