/*
 * Simulates an ad network on the game's clock: requests go into a queue sorted by due time, and
 * tick() answers them with random draws. Banners keep their state per unit id and are painted once
 * they are both wanted and filled. Full-screen ads turn a filled load into a ready unit, which
 * show() spends to open the single overlay shared by both formats. State changes at once or in
 * tick(), while events are posted for later. A caller therefore loads, waits for the unit to be
 * ready, then shows.
 */
#include "platform/sdk/AdNetwork.h"

#include <algorithm>

#include "platform/sdk/SdkJournal.h"
#include "platform/sdk/SdkPaint.h"

namespace platform {

using namespace sdkpaint;

namespace {

constexpr double kTimeEpsilon = 1e-6;
// Keeps the network's draws apart from the game's own generator of the same seed.
constexpr std::uint64_t kFillSalt = 0xad5eed0fad5eed01ULL;

// Checks only length and character set; the ranges are spelled out so that the result does not
// depend on the locale.
bool validSdkKey(const std::string& key) {
    return key.size() == 86 && std::all_of(key.begin(), key.end(), [](char ch) {
               return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_';
           });
}

}  // namespace

void AdFormatEvents::removeAll(const void* owner) {
    loaded.removeAll(owner);
    loadFailed.removeAll(owner);
    displayed.removeAll(owner);
    clicked.removeAll(owner);
    hidden.removeAll(owner);
    displayFailed.removeAll(owner);
}

AdNetwork::AdNetwork(Game& game)
    : game_(game), config_(AdNetworkConfig::load(game)), fill_(game.options().seed ^ kFillSalt) {
    // Loads and countdowns advance in the input phase; their events run in the callbacks
    // phase right after it, on the game thread.
    hook_ = game_.addHook(Phase::Input, [this] { tick(); });
}

// The hook's lambda holds `this`, so it must not outlive the network.
AdNetwork::~AdNetwork() { game_.removeHook(hook_); }

// ---- the SDK ----------------------------------------------------------------------------------

void AdNetwork::setSdkKey(std::string key) {
    noteSdkCall(game_, "ads.setSdkKey");
    if (key.empty())
        game_.log().warn("ad network: no SDK key is set (config/sdk.json, adMediation.sdkKey)");
    else if (!validSdkKey(key))
        game_.log().warn("ad network: the SDK key is not 86 letters, digits or underscores");
}

void AdNetwork::initialize() {
    noteSdkCall(game_, "ads.initialize");
    // The flag changes inside the posted call, so isInitialized() is still false when initialize()
    // returns, and already true when the handlers run.
    game_.post([this] {
        initialized_ = true;
        initialized.raise(AdSdkConfiguration{});
    });
}

void AdNetwork::removeAll(const void* owner) {
    initialized.removeAll(owner);
    interstitial.removeAll(owner);
    rewarded.removeAll(owner);
    rewardReceived.removeAll(owner);
}

// ---- banner -----------------------------------------------------------------------------------

void AdNetwork::createBanner(const std::string& adUnitId, BannerPosition position) {
    noteSdkCall(game_, "ads.createBanner");
    // A repeated call for the same id reuses the entry: it moves the banner and queues another
    // load, but keeps its colour and its wanted and filled flags.
    Banner& b = banners_[adUnitId];
    b.position = position;
    load(AdFormat::Banner, adUnitId, config_.banner.latency);
}

void AdNetwork::setBannerBackgroundColor(const std::string& adUnitId, Color color) {
    noteSdkCall(game_, "ads.setBannerBackgroundColor");
    // An id without a banner is ignored here and in showBanner() and hideBanner(), so
    // createBanner() has to come first.
    if (auto it = banners_.find(adUnitId); it != banners_.end()) it->second.background = color;
}

void AdNetwork::showBanner(const std::string& adUnitId) {
    noteSdkCall(game_, "ads.showBanner");
    // Records only the wish; if the load is still pending, the banner appears once tick() marks it
    // filled.
    if (auto it = banners_.find(adUnitId); it != banners_.end()) it->second.wanted = true;
}

void AdNetwork::hideBanner(const std::string& adUnitId) {
    noteSdkCall(game_, "ads.hideBanner");
    if (auto it = banners_.find(adUnitId); it != banners_.end()) it->second.wanted = false;
}

bool AdNetwork::bannerShowing(const std::string& adUnitId) const {
    auto it = banners_.find(adUnitId);
    return it != banners_.end() && it->second.wanted && it->second.filled && !overlay_;
}

bool AdNetwork::bannerHeld(const std::string& adUnitId) const {
    auto it = banners_.find(adUnitId);
    return it != banners_.end() && it->second.wanted && it->second.filled;
}

// ---- full-screen formats ----------------------------------------------------------------------

void AdNetwork::loadInterstitial(const std::string& adUnitId) {
    noteSdkCall(game_, "ads.loadInterstitial");
    load(AdFormat::Interstitial, adUnitId, config_.interstitial.latency);
}

bool AdNetwork::isInterstitialReady(const std::string& adUnitId) const {
    auto it = interstitialUnits_.find(adUnitId);
    return it != interstitialUnits_.end() && it->second.ready;
}

void AdNetwork::showInterstitial(const std::string& adUnitId) {
    noteSdkCall(game_, "ads.showInterstitial");
    show(AdFormat::Interstitial, adUnitId);
}

void AdNetwork::loadRewardedAd(const std::string& adUnitId) {
    noteSdkCall(game_, "ads.loadRewardedAd");
    load(AdFormat::Rewarded, adUnitId, config_.rewarded.latency);
}

bool AdNetwork::isRewardedAdReady(const std::string& adUnitId) const {
    auto it = rewardedUnits_.find(adUnitId);
    return it != rewardedUnits_.end() && it->second.ready;
}

void AdNetwork::showRewardedAd(const std::string& adUnitId) {
    noteSdkCall(game_, "ads.showRewardedAd");
    show(AdFormat::Rewarded, adUnitId);
}

// ---- the overlay ------------------------------------------------------------------------------

bool AdNetwork::pressClose() {
    if (!overlay_ || !overlay_->canClose(now())) return false;
    close();
    return true;
}

bool AdNetwork::pressAd() {
    if (!overlay_) return false;
    // Copied now because the overlay may be closed by the time the posted event runs. A click
    // leaves the overlay open.
    const AdInfo info{overlay_->adUnitId(), overlay_->format()};
    game_.post([this, info] { events(info.format).clicked.raise(info.adUnitId, info); });
    return true;
}

bool AdNetwork::pointerDown(Vec2 pos, Vec2 screen) {
    if (!overlay_) return false;
    // A press on the close button before closing is allowed does nothing, yet it still counts as
    // taken, so it neither clicks the ad nor falls through to the game.
    if (AdOverlay::closeButtonRect(screen).contains(pos))
        pressClose();
    else
        pressAd();
    return true;
}

ScreenRect AdNetwork::bannerRect(BannerPosition position, Vec2 screen) {
    // The banner is 320 by 50 at a screen height of 720 and grows with the height within limits.
    // At 1920 by 1080 the scale is 1.5 and the size 480 by 75; a narrower screen caps the width.
    const float scale = std::clamp(screen.y / 720.0f, 0.75f, 3.0f);
    const Vec2 size{std::min(screen.x, 320.0f * scale), 50.0f * scale};
    const int index = static_cast<int>(position);
    // Column and row of each anchor, in the order of BannerPosition (0 left/top, 1 centre, 2 right/bottom).
    static constexpr int kColumn[] = {0, 1, 2, 1, 0, 2, 0, 1, 2};
    static constexpr int kRow[] = {0, 0, 0, 1, 1, 1, 2, 2, 2};
    const Vec2 free = screen - size;
    // Half the free space per column or row step. On 1920 by 1080 the free space is 1440 by 1005,
    // so BottomCenter (index 7, column 1, row 2) starts at 720, 1005. The tables must follow any
    // change to the enum's order.
    const Vec2 min{free.x * 0.5f * static_cast<float>(kColumn[index]), free.y * 0.5f * static_cast<float>(kRow[index])};
    return {min, min + size};
}

void AdNetwork::paint(ImDrawList& dl, Vec2 screen) const {
    for (const auto& [unit, b] : banners_) {
        if (!bannerShowing(unit)) continue;
        const ScreenRect r = bannerRect(b.position, screen);
        dl.AddRectFilled(iv(r.min), iv(r.max), rgba(b.background));
        dl.AddRect(iv(r.min), iv(r.max), rgba(120, 120, 130));
        // Weighted brightness picks a text colour that contrasts with the background: pure green
        // gives 0.59 and dark text, pure red 0.3 and light text.
        const float luminance = 0.3f * b.background.r + 0.59f * b.background.g + 0.11f * b.background.b;
        centeredText(dl, r.center(), r.size().y * 0.4f, luminance > 0.5f ? rgba(30, 30, 40) : rgba(240, 240, 240),
                     "Ad - Grubble test banner");
    }
    if (overlay_) overlay_->paint(dl, screen, now());
}

// ---- helpers ----------------------------------------------------------------------------------

const AdFormatConfig& AdNetwork::formatConfig(AdFormat format) const {
    switch (format) {
        case AdFormat::Banner: return config_.banner;
        case AdFormat::Interstitial: return config_.interstitial;
        case AdFormat::Rewarded: return config_.rewarded;
    }
    // Reached only when the value matches none of the cases.
    return config_.interstitial;
}

// True with probability `chance`. The bounds are tested apart from the draw, so 1 always succeeds
// and 0 never does, whatever number came up; with 0.2, a draw of 0.15 succeeds and 0.2 does not.
bool AdNetwork::draw(float chance) {
    // One draw per decision whatever the chance, so the sequence depends on the decisions only.
    const float u = fill_.value();
    return chance >= 1.0f || (chance > 0.0f && u < chance);
}

// Keeps pending_ sorted by due time, then by request order, so tick() need only look at the front.
// A rewarded load made at 10 s with latency 3 is due at 13; an interstitial asked for at 10.5 with
// latency 2 is due at 12.5 and goes ahead of it. Repeated requests for one id are queued
// separately.
void AdNetwork::load(AdFormat format, const std::string& adUnitId, double after) {
    const double due = now() + after;
    PendingLoad p{due, nextOrder_++, format, adUnitId};
    auto at = std::upper_bound(pending_.begin(), pending_.end(), p, [](const PendingLoad& a, const PendingLoad& b) {
        return a.due < b.due || (a.due == b.due && a.order < b.order);
    });
    pending_.insert(at, std::move(p));
}

// Refusals go through `fail`, which posts displayFailed instead of raising it inside the call. The
// busy test comes first, so an ad refused because another is showing stays ready for a later
// attempt.
void AdNetwork::show(AdFormat format, const std::string& adUnitId) {
    const AdInfo info{adUnitId, format};
    auto fail = [this, info](int code, const char* message) {
        game_.post([this, info, error = AdError{code, message}] {
            events(info.format).displayFailed.raise(info.adUnitId, error, info);
        });
    };
    if (overlay_) return fail(kBusy, "another ad is showing");
    // An id that was never loaded gets an entry here with ready false, and so fails as not ready.
    Unit& unit = units(format)[adUnitId];
    if (!unit.ready) return fail(kNotReady, "no ad is loaded");
    unit.ready = false;  // a shown ad is used up, whether it displays or not
    if (draw(formatConfig(format).displayFailRate)) return fail(kDisplayFailed, "the ad could not be displayed");
    // The overlay exists from this moment, before `displayed` is delivered, so overlayShowing()
    // already blocks a second show in the same frame.
    overlay_.emplace(format, adUnitId, now(),
                     format == AdFormat::Rewarded ? config_.rewardedSeconds : config_.interstitialSeconds);
    game_.post([this, info] { events(info.format).displayed.raise(info.adUnitId, info); });
}

// Requires an open overlay: it is dereferenced without a test, and its id and format must be
// copied before the reset destroys them.
void AdNetwork::close() {
    const AdInfo info{overlay_->adUnitId(), overlay_->format()};
    overlay_.reset();
    game_.post([this, info] { events(info.format).hidden.raise(info.adUnitId, info); });
}

void AdNetwork::tick() {
    const double t = now();
    // Loads answer in the order they fall due. Only the loads waiting when the tick began are
    // answered: one queued now at "now + delay" comes due at once when the clock is so far on
    // that the delay is lost in rounding, and would otherwise be answered for ever.
    for (std::size_t waiting = pending_.size();
         waiting > 0 && !pending_.empty() && pending_.front().due <= t + kTimeEpsilon; --waiting) {
        // Taken out of the queue before it is handled, because the banner retry below inserts into
        // pending_ and would invalidate a reference to its front.
        PendingLoad p = std::move(pending_.front());
        pending_.erase(pending_.begin());
        // Drawn before the formats part ways, so each answered load costs exactly one draw.
        const bool filled = draw(formatConfig(p.format).fillRate);
        if (p.format == AdFormat::Banner) {
            auto it = banners_.find(p.adUnitId);
            if (it == banners_.end()) continue;
            it->second.filled = filled;
            // A banner with no ad asks again later, as a live banner refreshes itself.
            // (Never within this tick: a refresh of 0 would ask again for ever.)
            if (!filled) load(AdFormat::Banner, p.adUnitId, std::max(1.0f, config_.bannerRefreshSeconds));
            // Banners must stop here: units() and events() treat every format other than Rewarded
            // as an interstitial.
            continue;
        }
        const AdInfo info{p.adUnitId, p.format};
        if (filled) {
            // Set before `loaded` is delivered, so a handler of that event can show the ad
            // straight away. A failed load does not clear the flag, and an ad loaded earlier stays
            // usable.
            units(p.format)[p.adUnitId].ready = true;
            game_.post([this, info] { events(info.format).loaded.raise(info.adUnitId, info); });
        } else {
            game_.post([this, info] {
                events(info.format).loadFailed.raise(info.adUnitId, AdError{kNoFill, "no ad to show"});
            });
        }
    }
    // The full-screen ad: the reward at the end of a video, then (headless) the close.
    if (overlay_) {
        // Has to precede the automatic close, which destroys the overlay that the reward's id and
        // format are read from.
        if (overlay_->takeReward(t)) {
            const AdInfo info{overlay_->adUnitId(), overlay_->format()};
            game_.post([this, info] { rewardReceived.raise(info.adUnitId, AdReward{}, info); });
        }
        // Without autoClose the overlay stays open after its countdown until pressClose()
        // succeeds.
        if (config_.autoClose && overlay_->countdownOver(t)) close();
    }
}

}  // namespace platform
