#pragma once
// On a character's model, next to its animation controller: at each footfall of the run the
// clip sends "FootStep", and while the character leaves footprints a print is taken from the
// pool, laid at the foot and handed back 3 s later.

#include <vector>

#include "platform/core/Game.h"

class Character;

class Footprints : public platform::Behaviour<Footprints> {
public:
    static constexpr const char* kClassName = "Footprints";
    static constexpr float kPrintLifetime = 3.0f;  ///< a print stays this long [s]

    platform::Ref<Character> character;                ///< the character it belongs to
    platform::Ref<platform::Transform> characterRoot;  ///< the character's root; its heading turns the prints
    platform::Ref<platform::Transform> printPoint;     ///< where a print is laid

    /// Prints still out are handed back at once: their timers end with this component.
    void onDisable() override;

    /// The animation event of a footfall.
    void onFootfall();
    platform::Routine retirePrintLater(platform::SceneObject* step, platform::Quat firstQuaternion);

    static const platform::OperationTable& operationTable();

private:
    struct PrintOut {
        platform::Ref<platform::SceneObject> print;
        platform::Quat firstQuaternion;
    };
    void handBack(platform::SceneObject* step, platform::Quat firstQuaternion);

    std::vector<PrintOut> printsOut_;  // prints laid and not yet handed back, oldest first
};
