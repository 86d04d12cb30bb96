#pragma once
// Trigger enter and leave: which pairs touch in each physics phase, and the calls to the
// components of both objects when a contact begins or ends (see PhysicsWorld for the order).
// Contacts between boxes, spheres and capsules are tested here, on the shapes as the collision
// library sees them (see ColliderEntry's core); the library tests the rest. Private to the
// physics module.

#include <cstdint>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/physics/CollisionScene.h"

namespace platform::detail {

class TriggerContacts {
public:
    explicit TriggerContacts(CollisionScene& scene) : scene_(scene) {}

    /// Finds the trigger contacts of this phase and reports leaves, then enters.
    void step();
    /// Ends the contacts of a collider that stops taking part; the leaves owed wait for the
    /// next step or flushLeaves.
    void endContactsOf(std::uint64_t sequence);
    /// Reports at once the leaves a collider still owes.
    void flushLeaves(std::uint64_t sequence);
    /// Whether two colliders touch (distance <= 0).
    bool touching(const ColliderEntry& a, const ColliderEntry& b);

private:
    /// A trigger contact, a before b in creation order.
    struct Contact {
        Ref<Collider> a, b;
        std::uint64_t sa = 0, sb = 0;
        bool entered = false;  // its enter has gone out: a leave is owed
        bool operator<(const Contact& o) const { return sa != o.sa ? sa < o.sa : sb < o.sb; }
        bool sameAs(const Contact& o) const { return sa == o.sa && sb == o.sb; }
    };

    /// The pairs touching now, sorted, each once.
    std::vector<Contact> touchingNow();
    /// Appends the contacts of one trigger, less those found from another trigger's side.
    void contactsOf(ColliderEntry& trigger, std::vector<ColliderEntry*>& candidates, std::vector<Contact>& out);
    void dispatch(const Contact& c, bool enter);
    void drainLeaves();

    CollisionScene& scene_;
    std::vector<Contact> contacts_;       // touching now, sorted
    std::vector<Contact> pendingLeaves_;  // ended outside the physics phase, in order
};

}  // namespace platform::detail
