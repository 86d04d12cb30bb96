/*
 * Replaces two sources of variation between runs, the moment analytics answers and the state of
 * the network, with fixed ones set on the game's slots.
 */
#include "devtools/replay/Repeatable.h"

#include "platform/core/Game.h"
#include "platform/sdk/Analytics.h"

namespace app {

void makeRepeatable(platform::Game& game, platform::Reachability network) {
    using platform::NetworkInterface;
    using platform::Reachability;
    game.slot<platform::Analytics>().deliverOnNextFrame(true);
    // The lambda holds its own copy of `network`, because the source is kept after this function
    // has returned.
    game.slot<platform::NetworkReachability>().setSource([network] {
        switch (network) {
            case Reachability::NotReachable: return std::vector<NetworkInterface>{};
            case Reachability::ReachableViaCarrierDataNetwork:
                return std::vector<NetworkInterface>{{"wwan0", true, true, false}};
            case Reachability::ReachableViaLocalAreaNetwork: break;
        }
        return std::vector<NetworkInterface>{{"eth0", true, true, false}};
    });
}

}  // namespace app
