/*
 * Sends vibrations through one bridge per game, which refers to the game's vibrator and counts the
 * calls. vibrateIfEnabled tests the saved setting, where 0 means on, and then goes through
 * vibrate, so both ways are counted.
 */
#include "services/Vibration.h"

#include "platform/haptics/Haptics.h"
#include "profile/PlayerProfile.h"

namespace {

/// The bridge: the game's vibrator, looked up on first use and kept.
struct VibratorBridge {
    explicit VibratorBridge(platform::Game& game) : vibrator(game.slot<platform::Haptics>()) {}
    platform::Haptics& vibrator;
    int calls = 0;
};

VibratorBridge& bridge(platform::Game& game) { return game.slot<VibratorBridge>(); }

}  // namespace

void Vibration::vibrate(platform::Game& game, std::int64_t milliseconds) {
    VibratorBridge& b = bridge(game);
    // Counts the request itself, whatever the vibrator does with it.
    ++b.calls;
    b.vibrator.vibrate(milliseconds);
}

int Vibration::bridgeCalls(platform::Game& game) { return bridge(game).calls; }

void Vibration::vibrateIfEnabled(platform::Game& game, std::int64_t milliseconds) {
    if (PlayerProfile::profile(game).vibrationOff == 0) vibrate(game, milliseconds);
}
