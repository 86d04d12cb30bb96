#pragma once
// The older joystick controller a character template may carry: it runs the character in the
// stick's direction (in world space, turning the model towards it) instead of moving it in
// first person. It acts only while its character's controlJoystick flag is set, which only a
// template sets; the capture and the match end clear it.

#include "platform/core/Game.h"
#include "platform/physics/CharacterMover.h"
#include "platform/ui/Joystick.h"

class CharaterManager2;

class ControlPlayer : public platform::Behaviour<ControlPlayer> {
public:
    static constexpr const char* kClassName = "ControlPlayer";

    platform::Ref<platform::Joystick> joystick;  ///< taken from the match manager on the first frame
    platform::Ref<platform::CharacterMover> characterController;
    platform::Ref<platform::Transform> rootCharacter;  ///< the transform turned towards the run
    float speed = 0;                                   ///< [world units/s], chosen every frame for the side played
    float speedRotate = 0;                             ///< [deg/s], chosen every frame
    float speedGrubble = 5;                            ///< [world units/s]
    float speedRotateGrubble = 540;                    ///< [deg/s]
    float speedMan = 5;                                ///< [world units/s]
    float speedRotateMan = 720;                        ///< [deg/s]
    float gravityCharacter = 20;                       ///< downward pull [world units/s^2]
    platform::Ref<CharaterManager2> character;

    void onStart() override;
    void update();

private:
    platform::Vec3 moveDirection{0};
    platform::Vec3 velocity{0};  // fall speed; only y changes [world units/s]
    bool isRun = false;
    float controlX = 0;  // the last stick input, kept while the stick rests
    float controlZ = 0;
};
