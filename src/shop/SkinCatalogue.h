#pragma once
// The skin catalogue, kept across scene loads. A skin's id is its index; entry 0 of each list
// is the free default. Characters, hands and the shop read it through instance(), always
// with the selected ids of the saved profile.

#include <vector>

#include "platform/core/Game.h"
#include "shop/HiderSkin.h"
#include "shop/SeekerSkin.h"

class SkinCatalogue : public platform::Behaviour<SkinCatalogue> {
public:
    static constexpr const char* kClassName = "SkinCatalogue";
    static SkinCatalogue* instance(platform::Game& game);

    std::vector<HiderSkin> hiderSkins;    ///< hider skins
    std::vector<SeekerSkin> seekerSkins;  ///< seeker skins

    void onCreate() override;

    /// Hider skin `id`; an id outside the catalogue (a save from a longer catalogue, a
    /// tampered file) reads as the default skin 0. The catalogue must not be empty.
    const HiderSkin& hiderSkin(int id) const;
    /// Seeker skin `id`, read the same way.
    const SeekerSkin& seekerSkin(int id) const;
    /// `id` if the hider catalogue holds it, else 0.
    int validHiderId(int id) const { return id >= 0 && id < static_cast<int>(hiderSkins.size()) ? id : 0; }
    int validSeekerId(int id) const { return id >= 0 && id < static_cast<int>(seekerSkins.size()) ? id : 0; }
};
