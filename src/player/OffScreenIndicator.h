#pragma once
// Arrows at the screen edge for tracked objects. Objects carrying an enabled Target are
// listed here; after every frame's updates, and after the camera has taken its pose, each
// one that is off screen gets an arrow on an inner frame near the edge, on the line from the
// screen centre towards it, turned to point at it. Arrows come from the EdgeArrowPool.
//
// It lives with the scene's user interface and must exist before any Target is enabled (it
// is made with the canvas, before any level is placed).

#include <functional>
#include <vector>

#include "platform/core/Game.h"
#include "platform/render/Camera.h"
#include "player/EdgeArrow.h"
#include "player/EdgeArrowKind.h"
#include "player/TrackedTarget.h"

class OffScreenIndicator : public platform::Behaviour<OffScreenIndicator> {
public:
    static constexpr const char* kClassName = "OffScreenIndicator";
    /// After the camera (10000), so the arrows use the pose the frame is drawn with.
    static constexpr int kExecutionOrder = 10100;

    /// Raised by markers as they are enabled (true) and disabled (false); one per game.
    class TargetEvent {
    public:
        using Handler = std::function<void(TrackedTarget&, bool)>;
        void add(const void* owner, Handler handler) { handlers_.push_back({owner, std::move(handler)}); }
        void remove(const void* owner) {
            std::erase_if(handlers_, [owner](const Entry& e) { return e.owner == owner; });
        }
        void raise(TrackedTarget& target, bool active) const {
            const std::vector<Entry> copy = handlers_;
            for (const Entry& e : copy)
                e.handler(target, active);
        }
        bool empty() const { return handlers_.empty(); }

    private:
        struct Entry {
            const void* owner;
            Handler handler;
        };
        std::vector<Entry> handlers_;
    };
    static TargetEvent& targetToggled(platform::Game& game) { return game.slot<TargetEvent>(); }

    /// Whether a game's indicators place their arrows (the default). A game that nothing watches
    /// (a simulated match) may leave them be: only drawing reads the arrows.
    struct Placing {
        bool on = true;
    };
    static void setPlacesArrows(platform::Game& game, bool on) { game.slot<Placing>().on = on; }

    float frameShare = 0.9f;                            ///< the arrow frame's size, as a share of the half screen
    platform::Ref<platform::Camera> mainCamera;         ///< the main camera, found on creation when not set
    platform::Vec3 screenCentre{0};                     ///< half the screen size [px]
    platform::Vec3 frameHalfSize{0};                    ///< screenCentre x frameShare [px]
    std::vector<platform::Ref<TrackedTarget>> targets;  ///< the markers now enabled

    void onCreate() override;
    void lateUpdate();
    void onDestroy() override;

    void onTargetToggled(TrackedTarget& target, bool active);
    /// Places or hides every tracked marker's indicator.
    void placeArrows();
    /// The marker's indicator for this frame, lent from the pool when it has none.
    EdgeArrow* arrowFor(platform::Ref<EdgeArrow>& indicator, EdgeArrowKind type);

private:
    /// The screen size now; the centre and frame follow a resized window.
    platform::Vec2 measureScreen();
    platform::Vec2 measured_{0};
};
