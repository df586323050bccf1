// Registration of the delight components (reactions, hints, the finale, bounces, the squeeze)
// with their editor-set fields.
#include "delight/RegisterDelight.h"

#include "delight/AllGone.h"
#include "delight/Bounce.h"
#include "delight/IdleHint.h"
#include "delight/Reaction.h"
#include "delight/Squeeze.h"
#include "platform/core/Registry.h"

namespace game {

// Ties each delight component type to a name in the registry, and its listed members to field
// names through member pointers. Members left out, such as Reaction's tap count, are not offered
// as fields. The strings are what scene files refer to, so renaming a C++ member must leave its
// string as it is.
void registerDelightComponents(platform::Registry& r) {
    r.add<Reaction>("Reaction")
        .field("style", &Reaction::style)
        .field("target", &Reaction::target)
        .field("amount", &Reaction::amount)
        .field("time", &Reaction::time)
        .field("sparkle", &Reaction::sparkle);
    r.add<IdleHint>("IdleHint").field("idleSeconds", &IdleHint::idleSeconds);
    r.add<AllGone>("AllGone")
        .field("pictures", &AllGone::pictures)
        .field("bites", &AllGone::bites)
        .field("biteRadius", &AllGone::biteRadius)
        .field("share", &AllGone::share)
        .field("columns", &AllGone::columns)
        .field("rows", &AllGone::rows)
        .field("inset", &AllGone::inset)
        .field("confetti", &AllGone::confetti)
        .field("face", &AllGone::face)
        .field("sweep", &AllGone::sweep);
    // trail holds an object's name, which Squeeze looks up every frame, not a reference to the
    // object.
    r.add<Squeeze>("Squeeze").field("trail", &Squeeze::trail).field("clips", &Squeeze::clips);
    r.add<Bounce>("Bounce").field("amount", &Bounce::amount).field("time", &Bounce::time);
}

} // namespace game
