/*
 * Draws a full-screen local advert and decides, from a clock the caller supplies, when it may
 * close and when its reward falls due. Nothing here ticks: each answer is worked out from the
 * opening time, the length and `now`, so callers must pass the same clock throughout. The only
 * state that changes is the reward flag, which takeReward sets and paint reads to choose its
 * label. The close button's geometry comes from one function, so a hit test that uses it matches
 * what is drawn.
 */
#include "platform/sdk/AdOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/sdk/SdkPaint.h"

namespace platform {

using namespace sdkpaint;

const char* adFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner: return "banner";
        case AdFormat::Interstitial: return "interstitial";
        case AdFormat::Rewarded: return "rewarded";
    }
    // Reached only by a value outside the enumerators; without a default label a compiler can warn
    // when a new format is not handled.
    return "?";
}

// A negative length becomes 0, which makes the countdown over from the start.
AdOverlay::AdOverlay(AdFormat format, std::string adUnitId, double openedAt, float seconds)
    : format_(format), adUnitId_(std::move(adUnitId)), openedAt_(openedAt), seconds_(std::max(0.0f, seconds)) {}

// The sum stays in double and is narrowed last, so a large clock value costs no precision. Opened
// at 100 for 5 s: `now` 102.5 gives 2.5, and 106 gives 0, not -1.
float AdOverlay::remaining(double now) const { return std::max(0.0f, static_cast<float>(openedAt_ + seconds_ - now)); }

bool AdOverlay::canClose(double now) const { return format_ == AdFormat::Rewarded || countdownOver(now); }

bool AdOverlay::takeReward(double now) {
    // A call that comes too early leaves the flag alone, so this can be polled until it returns
    // true.
    if (format_ != AdFormat::Rewarded || rewardGiven_ || !countdownOver(now)) return false;
    rewardGiven_ = true;
    return true;
}

ScreenRect AdOverlay::closeButtonRect(Vec2 screen) {
    // 7% of the shorter edge, but at least 32 pixels. At 1920x1080 the side is 75.6 and the margin
    // 37.8, so the button spans x from 1806.6 to 1882.2.
    const float side = std::max(32.0f, 0.07f * std::min(screen.x, screen.y));
    const float margin = side * 0.5f;
    return {{screen.x - margin - side, margin}, {screen.x - margin, margin + side}};
}

void AdOverlay::paint(ImDrawList& dl, Vec2 screen, double now) const {
    const float unit = std::min(screen.x, screen.y);
    const bool rewardedAd = format_ == AdFormat::Rewarded;

    // The "advert": a full-screen backdrop with a coloured card and a slowly turning ring.
    dl.AddRectFilled(ImVec2(0, 0), iv(screen), rgba(18, 20, 32));
    const Vec2 c = screen * 0.5f;
    const Vec2 half{unit * 0.38f, unit * 0.24f};
    dl.AddRectFilledMultiColor(iv(c - half), iv(c + half), rgba(255, 140, 60), rgba(250, 90, 150), rgba(90, 110, 250),
                               rgba(60, 200, 180));
    centeredText(dl, {c.x, c.y - half.y * 0.45f}, unit * 0.07f, rgba(255, 255, 255),
                 rewardedAd ? "Rewarded video" : "Advertisement");
    centeredText(dl, {c.x, c.y + half.y * 0.05f}, unit * 0.035f, rgba(255, 255, 255, 220),
                 "A local ad of the Grubble test network");

    // Countdown: a ring that empties and the seconds left.
    const float left = remaining(now);
    // Keeps the division below defined for a zero-length countdown; `left` is then 0 and the ring
    // is empty.
    const float total = std::max(seconds_, 1e-3f);
    const Vec2 ringCentre{c.x, c.y + half.y * 0.62f};
    const float radius = unit * 0.05f;
    // A quarter turn back from the x axis is twelve o'clock; with y pointing down, growing angles
    // run clockwise.
    const float start = -1.5707964f;
    dl.PathArcTo(iv(ringCentre), radius, start, start + 6.2831855f * (left / total), 48);
    dl.PathStroke(rgba(255, 255, 255), 0, unit * 0.008f);
    // Stays empty for an interstitial whose countdown is over. Rounding up shows 3 for 2.1 s left,
    // so the number reaches 0 only when the time is really up.
    std::string label;
    if (rewardedAd && rewardGiven_)
        label = "Reward earned! Close to go on.";
    else if (rewardedAd)
        label = "Reward in " + std::to_string(static_cast<int>(std::ceil(left)));
    else if (left > 0)
        label = "Close in " + std::to_string(static_cast<int>(std::ceil(left)));
    centeredText(dl, {c.x, c.y + half.y * 1.25f}, unit * 0.04f, rgba(255, 255, 255), label.c_str());
    // For players without a mouse: the keys and pad buttons that close it (see sdkKeyDown).
    const char* keys = !canClose(now)       ? ""
                       : countdownOver(now) ? "Enter, Esc, A or B: close"
                                            : "Esc or B: close now, without the reward";
    centeredText(dl, {c.x, screen.y - unit * 0.06f}, unit * 0.03f, rgba(200, 205, 220), keys);

    // The close button: an X in a circle, dimmed while an interstitial cannot close yet.
    const ScreenRect close = closeButtonRect(screen);
    const bool live = canClose(now);
    const float r = close.size().x * 0.5f;
    dl.AddCircleFilled(iv(close.center()), r, live ? rgba(240, 240, 240) : rgba(110, 110, 120), 32);
    const float k = r * 0.45f;
    const ImU32 cross = rgba(30, 30, 40);
    dl.AddLine(iv(close.center() + Vec2{-k, -k}), iv(close.center() + Vec2{k, k}), cross, r * 0.18f);
    dl.AddLine(iv(close.center() + Vec2{-k, k}), iv(close.center() + Vec2{k, -k}), cross, r * 0.18f);
}

}  // namespace platform
