/*
 * Turns the pairs that touch now into enter and leave calls by comparing them with the sorted list
 * of the previous step. Each step builds the new list, replaces the old one, then calls the
 * handlers. Handlers may end contacts while this runs, so such leaves are queued and sent between
 * the other calls, and a leave is queued only for a contact whose enter went out.
 */
#include "platform/physics/TriggerContacts.h"

#include <algorithm>
#include <iterator>

#include "platform/core/SceneObject.h"
#include "platform/physics/BoundsFilter.h"

namespace platform::detail {

namespace {

struct TouchCallback : btCollisionWorld::ContactResultCallback {
    bool touching = false;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        // A positive distance is a gap, so such a point doesn't count; one point at zero or below
        // is enough.
        if (cp.getDistance() <= 0) touching = true;
        return 0;
    }
};

}  // namespace

void TriggerContacts::step() {
    std::vector<Contact> now = touchingNow();
    std::vector<Contact> ended, begun;
    // Both lists must be sorted by (sa, sb). From {(1,2), (1,5)} to {(1,5), (3,4)}, (1,2) has
    // ended and (3,4) has begun.
    std::set_difference(contacts_.begin(), contacts_.end(), now.begin(), now.end(), std::back_inserter(ended));
    std::set_difference(now.begin(), now.end(), contacts_.begin(), contacts_.end(), std::back_inserter(begun));
    // Contacts that go on keep their state; the new ones owe a leave once their enter is out.
    for (Contact& c : now)
        c.entered = std::binary_search(contacts_.begin(), contacts_.end(), c);
    // Replaced before any handler runs, so that endContactsOf called from one edits the current
    // list.
    contacts_ = std::move(now);

    // Leaves queued since the last step go out before those found in this one.
    drainLeaves();
    for (const Contact& c : ended) {
        dispatch(c, false);
        drainLeaves();
    }
    for (const Contact& c : begun) {
        // An earlier handler may have ended this contact already (a pickup switching itself off).
        auto it = std::lower_bound(contacts_.begin(), contacts_.end(), c);
        if (it == contacts_.end() || !it->sameAs(c)) continue;
        // Set before the call: if the handler ends this very contact, endContactsOf then sees that
        // a leave is owed.
        it->entered = true;
        dispatch(c, true);
        drainLeaves();
    }
}

std::vector<TriggerContacts::Contact> TriggerContacts::touchingNow() {
    std::vector<Contact> now;
    std::vector<ColliderEntry*> candidates;
    for (auto& tp : scene_.entries()) {
        ColliderEntry& t = *tp;
        if (!t.trigger || t.collider->destroyed()) continue;
        contactsOf(t, candidates, now);
    }
    std::sort(now.begin(), now.end());
    // Sorting has put equal pairs next to each other, which unique needs.
    now.erase(std::unique(now.begin(), now.end(), [](const Contact& x, const Contact& y) { return x.sameAs(y); }),
              now.end());
    return now;
}

void TriggerContacts::contactsOf(ColliderEntry& t, std::vector<ColliderEntry*>& candidates, std::vector<Contact>& out) {
    candidates.clear();
    scene_.looseNear(t.aabbMin, t.aabbMax, candidates);
    // Those of the kept neighbours the trigger's bounds meet now, if it meets the level at all.
    const BoundsFilter bounds(t.aabbMin, t.aabbMax);
    if ((collisionMask(t.layer) & scene_.level().layers()) != 0)
        for (ColliderEntry* m : scene_.level().neighbours(t))
            if (bounds.meet(*m)) candidates.push_back(m);
    for (ColliderEntry* c : candidates) {
        if (c == &t || c->collider->destroyed()) continue;
        // Of triggers 3 and 7, the pair is kept on 3's turn and skipped on 7's. A solid collider
        // gets no turn, so its pairs are kept whatever its sequence.
        if (c->trigger && c->sequence < t.sequence) continue;  // found from the other side
        if (&c->collider->object() == &t.collider->object() || !layersMeet(t.layer, c->layer)) continue;
        if (!touching(t, *c)) continue;
        Contact k;
        const bool tFirst = t.sequence < c->sequence;
        k.a = tFirst ? t.ref : c->ref;
        k.b = tFirst ? c->ref : t.ref;
        k.sa = std::min(t.sequence, c->sequence);
        k.sb = std::max(t.sequence, c->sequence);
        out.push_back(std::move(k));
    }
}

bool TriggerContacts::touching(const ColliderEntry& a, const ColliderEntry& b) {
    using Core = ColliderEntry::Core;
    // Cores touch when their gap is at most the summed roundings: 0.5 and 0.25 allow 0.75,
    // compared squared as 0.5625 to spare a root.
    const float reach = a.rounding + b.rounding;
    if (a.core == Core::Segment && b.core == Core::Segment)
        return segmentSegmentDistance2(a.coreA, a.coreB, b.coreA, b.coreB) <= reach * reach;
    if (a.core == Core::Segment && b.core == Core::Box)
        return segmentBoxDistance2(a.coreA, a.coreB, b.coreBox) <= reach * reach;
    if (a.core == Core::Box && b.core == Core::Segment)
        return segmentBoxDistance2(b.coreA, b.coreB, a.coreBox) <= reach * reach;
    // Meshes, and two boxes: the library's test.
    TouchCallback touch;
    scene_.world().contactPairTest(a.object.get(), b.object.get(), touch);
    return touch.touching;
}

void TriggerContacts::endContactsOf(std::uint64_t s) {
    for (auto it = contacts_.begin(); it != contacts_.end();) {
        if (it->sa == s || it->sb == s) {
            // A contact whose enter never went out is dropped silently, so no component gets a
            // leave without an enter.
            if (it->entered) pendingLeaves_.push_back(*it);
            it = contacts_.erase(it);
        } else {
            ++it;
        }
    }
}

void TriggerContacts::flushLeaves(std::uint64_t s) {
    std::vector<Contact> mine;
    // The leaves are taken off the queue before any is sent, so a handler that changes the queue
    // can't disturb this pass or send one twice.
    std::erase_if(pendingLeaves_, [&](const Contact& x) {
        if (x.sa != s && x.sb != s) return false;
        mine.push_back(x);
        return true;
    });
    for (const Contact& x : mine)
        dispatch(x, false);
}

void TriggerContacts::drainLeaves() {
    while (!pendingLeaves_.empty()) {
        // Copied and removed first, because the handler may append to the queue and move its
        // storage. The loop also sends whatever was appended.
        Contact c = pendingLeaves_.front();
        pendingLeaves_.erase(pendingLeaves_.begin());
        dispatch(c, false);
    }
}

void TriggerContacts::dispatch(const Contact& c, bool enter) {
    auto deliver = [enter](Collider& self, const Ref<Collider>& other) {
        SceneObject& o = self.object();
        // The component count and the other collider are checked again on each turn, since a
        // handler may change either.
        for (int i = 0; i < o.componentCount() && other; ++i) {
            Component& comp = o.component(i);
            if (comp.destroyed()) continue;
            if (enter)
                comp.onTriggerEnter(*other);
            else
                comp.onTriggerExit(*other);
        }
    };
    // Both refs are tested anew for the second side: if the first side's handlers destroyed a
    // collider, the second call is skipped.
    if (Collider* a = c.a.get(); a && c.b) deliver(*a, c.b);
    if (Collider* b = c.b.get(); b && c.a) deliver(*b, c.a);
}

}  // namespace platform::detail
