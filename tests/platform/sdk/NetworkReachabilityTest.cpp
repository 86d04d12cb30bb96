/*
 * Checks how a list of network interfaces is reduced to one reachability value, first with made-up
 * lists and then through a NetworkReachability object with an injected source. The last test reads
 * the real interfaces of the machine, so it asserts nothing about which ones exist beyond
 * loopback.
 */
#include <gtest/gtest.h>

#include "platform/sdk/NetworkReachability.h"

using namespace platform;

namespace {

TEST(NetworkReachability, ComesFromTheInterfacesThatAreUpAndRunning) {
    struct Case {
        const char* what;
        std::vector<NetworkInterface> interfaces;
        Reachability expect;
    };
    // The three flags stand for up, running and loopback, in that order. An interface has to be up
    // and running and not loopback to count, so ethNoLink, which is up but not running, gives no
    // connection.
    const NetworkInterface lo{"lo", true, true, true};
    const NetworkInterface eth{"eth0", true, true, false};
    const NetworkInterface wlanDown{"wlan0", false, false, false};
    const NetworkInterface ethNoLink{"eth1", true, false, false};
    const NetworkInterface wwan{"wwan0", true, true, false};
    // In the last case the mobile interface comes first in the list and still loses, so the result
    // depends on the kind of interface and not on its position.
    const Case cases[] = {
        {"no interface", {}, Reachability::NotReachable},
        {"loopback only", {lo}, Reachability::NotReachable},
        {"down, or up without a link", {lo, wlanDown, ethNoLink}, Reachability::NotReachable},
        {"ethernet", {lo, eth}, Reachability::ReachableViaLocalAreaNetwork},
        {"mobile broadband", {lo, wwan}, Reachability::ReachableViaCarrierDataNetwork},
        {"a local network wins", {wwan, eth}, Reachability::ReachableViaLocalAreaNetwork},
    };
    for (const Case& c : cases)
        EXPECT_EQ(classifyReachability(c.interfaces), c.expect) << c.what;

    NetworkReachability reachability;
    // The source refers to lo and wwan by reference; they are declared earlier and so outlive the
    // object that calls it.
    reachability.setSource([&] { return std::vector<NetworkInterface>{lo, wwan}; });
    EXPECT_EQ(reachability.internetReachability(), Reachability::ReachableViaCarrierDataNetwork);
}

TEST(NetworkReachability, TheSystemListsEachInterfaceOnceWithItsLoopback) {
    const std::vector<NetworkInterface> system = readSystemInterfaces();
    const auto loopbacks =
        std::count_if(system.begin(), system.end(), [](const NetworkInterface& i) { return i.loopback; });
    EXPECT_GE(loopbacks, 1) << "every Linux machine has lo";
    // Compares each pair once by starting j after i. An interface that was listed a second time
    // under the same name would fail here.
    for (std::size_t i = 0; i < system.size(); ++i)
        for (std::size_t j = i + 1; j < system.size(); ++j)
            EXPECT_NE(system[i].name, system[j].name);
}

}  // namespace
