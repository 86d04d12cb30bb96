/*
 * Pins down what happens when an Event's subscriber list changes while it is being raised.
 * Handlers append to a shared log, and the tests compare that log after each raise. Removal takes
 * effect at once, even for a handler still waiting its turn, while an addition waits for the next
 * raise.
 */
#include <gtest/gtest.h>

#include "platform/core/Event.h"

using platform::Event;

namespace {

// Must stay at one address while subscribed, because its address is the owner key for add and
// remove.
struct Listener {
    Event* event = nullptr;
    std::vector<std::string>* log = nullptr;
    std::string name;
    void OnRaise() {
        log->push_back(name);
        event->remove(this, &Listener::OnRaise);  // leaves during the raise
    }
    void Plain() { log->push_back(name + ".plain"); }
};

TEST(Events, SubscribersRunInOrderAndMayUnsubscribeDuringTheRaise) {
    Event e;
    std::vector<std::string> log;
    Listener a{&e, &log, "a"}, b{&e, &log, "b"};
    e.add(&a, &Listener::OnRaise);
    e.add(&b, &Listener::Plain);
    e.add(&b, &Listener::OnRaise);
    // Both OnRaise handlers remove themselves here, without disturbing b.plain and b further down
    // the list; only b.plain is left for the second raise.
    e.raise();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b.plain", "b"}));
    log.clear();
    e.raise();
    EXPECT_EQ(log, (std::vector<std::string>{"b.plain"}));
}

TEST(Events, AHandlerRemovedByAnEarlierOneIsSkippedAndNewOnesWaitForTheNextRaise) {
    Event e;
    std::vector<std::string> log;
    Listener b{&e, &log, "b"};
    Event::Id added = 0;
    e.add([&] {
        log.push_back("first");
        e.remove(&b, &Listener::Plain);
        // The guard stops the second raise from adding another copy, so \"late\" is logged once
        // there.
        if (!added) added = e.add([&] { log.push_back("late"); });
    });
    // Added after the lambda, so it is still pending when the lambda removes it.
    e.add(&b, &Listener::Plain);
    e.raise();
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    log.clear();
    e.raise();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "late"}));
}

TEST(Events, RemoveTakesTheMatchingOwnerAndMethodOnly) {
    Event e;
    std::vector<std::string> log;
    Listener a{&e, &log, "a"}, b{&e, &log, "b"};
    e.add(&a, &Listener::Plain);
    e.add(&b, &Listener::Plain);
    // The owner matches a subscription but the method does not, and both are needed for a removal.
    e.remove(&a, &Listener::OnRaise);  // never added: nothing changes
    e.remove(&b, &Listener::Plain);
    e.raise();
    EXPECT_EQ(log, (std::vector<std::string>{"a.plain"}));
    Event copy = e;
    EXPECT_TRUE(copy.empty()) << "a copied event starts without subscribers";
    Event none;
    none.raise();  // raising with no subscriber does nothing
}

}  // namespace
