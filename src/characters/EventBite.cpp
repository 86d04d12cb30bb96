/*
 * Plays the component's sound through SoundManager when an animation or other sender invokes the
 * operation named "Bite".
 */
#include "characters/EventBite.h"

#include "services/SoundManager.h"

const platform::OperationTable& EventBite::operationTable() {
    static const platform::OperationTable table = platform::OperationTable::of<EventBite>({
        {"Bite", &EventBite::Bite},
    });
    return table;
}

void EventBite::Bite() { SoundManager::playEffect(game(), audioCan.get()); }
