/*
 * Keeps a gold label current: it shows the saved balance at start and, each time the match manager
 * signals a change in match gold, that balance plus the match gold.
 */
#include "screens/GoldCounter.h"

#include <string>

#include "platform/core/Instance.h"
#include "platform/core/Math.h"
#include "profile/PlayerProfile.h"

GoldCounter* GoldCounter::instance(platform::Game& game) { return platform::instanceOf<GoldCounter>(game); }

void GoldCounter::onStart() {
    platform::setInstance(game(), this);
    // Looked up once: without a manager at this point, match gold never reaches the label.
    match_ = MatchManager::instance(game());
    if (match_) match_->matchGoldChanged.add(this, &GoldCounter::showBalanceWithMatchGold);
    showBalance();
}

void GoldCounter::onDestroy() {
    if (match_) match_->matchGoldChanged.remove(this, &GoldCounter::showBalanceWithMatchGold);
}

void GoldCounter::showBalance() {
    if (label) label->text = std::to_string(PlayerProfile::profile(game()).gold);
}

void GoldCounter::showBalanceWithMatchGold() {
    if (label && match_)
        label->text =
            std::to_string(platform::math::saturatingAdd(PlayerProfile::profile(game()).gold, match_->matchGold()));
}
