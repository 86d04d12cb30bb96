#pragma once
// The arrows of the off-screen indicator: initialCount copies of the arrow template made on
// the pool's first frame under the pool's own object (a UI element), all hidden; a hidden one
// is lent out on request, and with canGrow a new copy is made when none is free.

#include <memory>
#include <vector>

#include "platform/core/Game.h"
#include "platform/core/Resources.h"
#include "player/EdgeArrow.h"

class EdgeArrowPool : public platform::Behaviour<EdgeArrowPool> {
public:
    static constexpr const char* kClassName = "EdgeArrowPool";

    /// The pool made last; set when it is created.
    static EdgeArrowPool* current(platform::Game& game);

    std::shared_ptr<platform::ObjectTemplate> arrowTemplate;  ///< the arrow template (carries an Indicator)
    int initialCount = 4;                                     ///< copies made on the first frame
    bool canGrow = true;                                      ///< may make more copies when every one is in use
    std::vector<platform::Ref<EdgeArrow>> arrows;

    void onCreate() override;
    void onStart() override;

    /// The first hidden arrow, or a new one when none is hidden and the pool may grow;
    /// nullptr otherwise.
    EdgeArrow* lend();

private:
    EdgeArrow* makeCopy();
};
