#pragma once
// The base of the game's single-instance components. The instance is a slot of the game, one
// per T, reached with T::Instance(game); asking for it when there is none makes an object
// carrying a fresh T, so the instance is always there (without configuration, then).
//
// A T that is created while another one is live destroys its own object. One whose object is
// already on its way out (a level copy being replaced) no longer counts as live, so its
// successor takes over instead of being destroyed with it.

#include "platform/core/Game.h"

template <class T> class SingleInstance : public platform::Behaviour<T> {
public:
    bool livesAcrossLoads = false;  ///< the instance leaves its parent and lives across scene loads

    static T* instance(platform::Game& game) {
        if (T* live = liveInstance(game)) return live;
        platform::SceneObject& holder = game.createObject(T::kClassName);
        holder.template addComponent<T>();
        return liveInstance(game);
    }

    /// The live instance, or nullptr; never makes one (for code that runs while objects go away).
    static T* liveOrNull(platform::Game& game) { return liveInstance(game); }

    void onCreate() override {
        platform::Game& game = this->game();
        T* live = liveInstance(game);
        if (live && live != this) {
            this->object().destroy();
            return;
        }
        slot(game) = static_cast<T*>(this);
        if (livesAcrossLoads) this->object().keepAcrossLoads();
    }

protected:
    SingleInstance() = default;
    SingleInstance(const SingleInstance&) = default;

private:
    struct Slot {
        platform::Ref<T> instance;
    };
    static platform::Ref<T>& slot(platform::Game& game) { return game.template slot<Slot>().instance; }

    static T* liveInstance(platform::Game& game) {
        T* t = slot(game).get();
        if (!t || t->destroyed()) return nullptr;
        for (const platform::SceneObject* o = &t->object(); o; o = o->parent())
            if (o->destroyed()) return nullptr;
        return t;
    }
};
