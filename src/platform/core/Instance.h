#pragma once
// Class-wide `instance` references, one per game. A manager publishes itself with
// setInstance(game, this); other code reaches it with instanceOf<T>(game), which reads as
// nullptr once that manager is destroyed.

#include "platform/core/Game.h"

namespace platform {

template <class T> struct InstanceSlot { Ref<T> value; };

template <class T> T* instanceOf(Game& game) { return game.slot<InstanceSlot<T>>().value.get(); }
template <class T> void setInstance(Game& game, T* value) { game.slot<InstanceSlot<T>>().value = value; }

}  // namespace platform
