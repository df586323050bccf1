// Linear probing with deletion by shifting back, so the table never fills with tombstones however
// many names come and go across scene loads.
#include "platform/core/NameIndex.h"

#include "platform/core/Object.h"

#include <algorithm>
#include <cstring>

namespace platform {

// Reached for names longer than kHead. Starting from the length tells apart names that differ only
// in trailing zero bytes; hashOf does the final mixing.
uint64_t NameIndex::hashLong(std::string_view name) {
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
    return h ^ w;
}

// Only slots move; entry numbers stay, so entries_, free_ and dirty_ need no change. Names in the
// table are distinct, so none are compared.
void NameIndex::grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(std::max<size_t>(16, old.size() * 2), Slot{});
    size_t mask = mask_ = slots_.size() - 1;
    for (const Slot& s : old) {
        if (!s.entry) continue;
        size_t i = s.hash & mask;
        while (slots_[i].entry)
            i = (i + 1) & mask;
        slots_[i] = s;
    }
}

void NameIndex::add(Object& o) {
    const std::string& name = o.name();
    uint64_t hash = hashOf(name);
    size_t at = slotOf(name);
    // The name's first object stays the same, so an answer remembered in the slot still holds.
    if (at != kNone) {
        entries_[slots_[at].entry].objects.push_back(&o);
        return;
    }
    // Keeps at least a quarter of the slots empty, which is what ends every probe loop. With 16
    // slots the 12th name fits (48 > 48 is false) and the 13th doubles the table.
    if ((used_ + 1) * 4 > slots_.size() * 3) grow();
    uint32_t e;
    if (!free_.empty()) {
        e = free_.back();
        free_.pop_back();
    } else {
        e = uint32_t(entries_.size());
        entries_.emplace_back();
    }
    entries_[e].name = name;
    entries_[e].objects.push_back(&o);
    size_t mask = slots_.size() - 1;
    size_t i = hash & mask;
    while (slots_[i].entry)
        i = (i + 1) & mask;
    Slot& s = slots_[i];
    s = Slot{};
    s.hash = uint32_t(hash), s.first = &o, s.entry = e;
    Key key(name);
    s.keyLow = key.low, s.keyHigh = key.high;
    ++used_;
}

void NameIndex::eraseSlot(size_t at) {
    size_t mask = slots_.size() - 1;
    for (size_t j = (at + 1) & mask; slots_[j].entry; j = (j + 1) & mask) {
        // A later slot of the run moves into the hole unless its home lies between the two.
        size_t home = slots_[j].hash & mask;
        // Lookups stop at the first empty slot, so a hole must not cut a name off from its home.
        // With the hole at 5, a slot at 6 with home 6 stays, and one at 7 with home 5 moves to 5,
        // leaving the hole at 7. The second form covers runs that wrap past the table's end.
        bool stays = at <= j ? (at < home && home <= j) : (at < home || home <= j);
        if (!stays) {
            slots_[at] = slots_[j];
            at = j;
        }
    }
    slots_[at] = Slot{};
    --used_;
}

void NameIndex::settle(size_t at) {
    uint32_t e = slots_[at].entry;
    Entry& entry = entries_[e];
    if (!entry.objects.empty()) {
        Object* first = entry.objects.front();
        // The remembered yes belonged to the previous first object.
        if (slots_[at].first != first) slots_[at].accepted = 0;
        slots_[at].first = first;
        return;
    }
    eraseSlot(at);
    // The entry number is about to be reused, so it must not stay listed for the next sweep.
    if (entry.dirty) dirty_.erase(std::find(dirty_.begin(), dirty_.end(), e));
    entry = Entry{};
    free_.push_back(e);
}

void NameIndex::remove(Object& o, std::string_view name) {
    size_t at = slotOf(name);
    if (at == kNone) return;
    auto& v = entries_[slots_[at].entry].objects;
    v.erase(std::remove(v.begin(), v.end(), &o), v.end());
    settle(at);
}

void NameIndex::noteDead(const Object& o) {
    size_t at = slotOf(o.name());
    if (at == kNone) return;
    Entry& entry = entries_[slots_[at].entry];
    if (entry.dirty) return;
    entry.dirty = true;
    dirty_.push_back(slots_[at].entry);
}

void NameIndex::sweepEntry(uint32_t e, bool (*isDead)(const void*, Object*), const void* context) {
    Entry& entry = entries_[e];
    // Cleared before settle(), which would otherwise erase from dirty_ while sweep() is iterating
    // over it.
    entry.dirty = false;
    std::erase_if(entry.objects, [&](Object* o) { return isDead(context, o); });
    // The slot is looked up again because emptying earlier entries may have shifted it.
    settle(slotOf(entry.name));
}

Object* NameIndex::findAfresh(const Slot& s) const {
    if (s.first->activeInHierarchy()) {
        s.accepted = answers_;
        return s.first;
    }
    const std::vector<Object*>& all = entries_[s.entry].objects;
    // A later object's yes is not remembered, since accepted speaks only for the slot's first
    // object.
    for (size_t k = 1; k < all.size(); ++k)
        if (all[k]->activeInHierarchy()) return all[k];
    return nullptr;
}

// Runs when answers_ wraps to 0; without it, a very old stamp could match a reused number.
void NameIndex::forgetAllAnswers() {
    for (Slot& s : slots_)
        s.accepted = 0;
    answers_ = 1;
}

// The reference may dangle once a new name is added, as entries_ can then reallocate.
const std::vector<Object*>& NameIndex::objects(std::string_view name) const {
    static const std::vector<Object*> none;
    size_t at = slotOf(name);
    return at == kNone ? none : entries_[slots_[at].entry].objects;
}

} // namespace platform
