#pragma once
// Whether the device can reach a network, read from the system's network interfaces: a
// non-loopback interface that is up and running counts, a mobile-broadband one (wwan*, ppp*,
// rmnet*) as the carrier's data network, any other as a local network. One per game:
// game.slot<NetworkReachability>(); tests replace where the interfaces come from.

#include <functional>
#include <span>
#include <string>
#include <vector>

namespace platform {

enum class Reachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

struct NetworkInterface {
    std::string name;
    bool up = false;       ///< administratively up
    bool running = false;  ///< the link is there (cable, radio)
    bool loopback = false;
};

/// The reachability that a set of interfaces gives; a local network wins over a carrier.
Reachability classifyReachability(std::span<const NetworkInterface> interfaces);
/// The system's interfaces now, one entry per interface, in the system's order.
std::vector<NetworkInterface> readSystemInterfaces();

class NetworkReachability {
public:
    using Source = std::function<std::vector<NetworkInterface>()>;

    /// The reachability now (the interfaces are read on every call; it is cheap).
    Reachability internetReachability() const { return classifyReachability(source_()); }
    /// Where the interfaces come from; the system's by default.
    void setSource(Source source) { source_ = std::move(source); }

private:
    Source source_ = readSystemInterfaces;
};

}  // namespace platform
