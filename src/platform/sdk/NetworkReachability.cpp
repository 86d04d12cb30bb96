/*
 * Reduces the system's interface list to one verdict by merging the raw entries by name and then
 * looking for the best usable link, a local network before a carrier.
 */
#include "platform/sdk/NetworkReachability.h"

#include <algorithm>
#include <string_view>

#include <ifaddrs.h>
#include <net/if.h>

namespace platform {

namespace {
// Matches by prefix, so "wwan0" and "ppp0" count and "eth0" does not.
bool isCarrier(std::string_view name) {
    for (std::string_view prefix : {"wwan", "ppp", "rmnet"})
        if (name.starts_with(prefix)) return true;
    return false;
}
}  // namespace

Reachability classifyReachability(std::span<const NetworkInterface> interfaces) {
    Reachability best = Reachability::NotReachable;
    for (const NetworkInterface& i : interfaces) {
        if (i.loopback || !i.up || !i.running) continue;
        // A usable local link settles the answer at once, while a carrier is only remembered:
        // rmnet0 followed by wlan0 still gives the local network.
        if (!isCarrier(i.name)) return Reachability::ReachableViaLocalAreaNetwork;
        best = Reachability::ReachableViaCarrierDataNetwork;
    }
    return best;
}

std::vector<NetworkInterface> readSystemInterfaces() {
    std::vector<NetworkInterface> out;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return out;  // cannot tell: nothing is reachable
    // getifaddrs lists an interface once per address family; merge them by name.
    for (const ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_name) continue;
        auto it =
            std::find_if(out.begin(), out.end(), [&](const NetworkInterface& i) { return i.name == a->ifa_name; });
        // Inserting can move the vector's storage, so the iterator it returns is the one to go on
        // with.
        if (it == out.end()) it = out.insert(out.end(), NetworkInterface{a->ifa_name});
        // A flag set on one of an interface's entries holds for the merged one.
        it->up = it->up || (a->ifa_flags & IFF_UP) != 0;
        it->running = it->running || (a->ifa_flags & IFF_RUNNING) != 0;
        it->loopback = it->loopback || (a->ifa_flags & IFF_LOOPBACK) != 0;
    }
    ::freeifaddrs(list);
    return out;
}

}  // namespace platform
