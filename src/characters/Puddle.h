#pragma once
// A water puddle (its object is tagged "VungNuoc" and carries a trigger volume on the trigger
// layer). A character walking out of it leaves footprints of the puddle's colour for a while.

#include "platform/core/Game.h"

class Puddle : public platform::Behaviour<Puddle> {
public:
    static constexpr const char* kClassName = "Puddle";
    static constexpr const char* kTag = "VungNuoc";

    platform::Color32 footprintColor{80, 140, 255, 255};  ///< colour of the prints of a character leaving it
};
