// The AI seeker's forward cone: it spots the player within the level's forward range and
// starts the pursuit, unless the player is invisible.

#include "PerceptionFixture.h"

using platform::Vec3;

namespace {

// The flag is set in the constructor because SetUp reads it afterwards to decide whether to open a
// match.
struct PursuitConeTest : PerceptionFixture {
    PursuitConeTest() { capturesOn = false; }  // no captures here: only the forward cone is under test
};

// Being listed and being pursued are separate results: an invisible player in range is listed
// without starting a pursuit.
TEST_F(PursuitConeTest, PursuesOnlyAVisiblePlayerItSeesAndListsWhatItSees) {
    struct Case {
        const char* name;
        float distance;
        float rangeFoward;
        bool invisible;
        bool seekerIsPlayers;
        bool aiHiderInstead;  // an AI hider stands there, not the player
        bool listed, pursues;
    };
    const Case cases[] = {
        {"player in front", 4, 6, false, false, false, true, true},
        {"invisible player: listed, not pursued", 4, 6, true, false, false, true, false},
        {"player beyond the forward range", 8, 6, false, false, false, false, false},
        {"the range is the level's, read every frame", 8, 10, false, false, false, true, true},
        {"an AI hider is no reason to pursue", 4, 6, false, false, true, false, false},
        {"the player's own seeker has no forward cone", 4, 6, false, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new game. The template made from the old game goes first, then that
        // game, and only then is the next one built. SetUp is called by hand to fill gm and the
        // template again.
        hiderTemplate = nullptr;
        game = nullptr;
        game = std::make_unique<platform::Game>(quiet());
        SetUp();
        // The marker follows the pursuit events, so comparing it with isPursuing shows that the
        // event was raised along with the state.
        platform::SceneObject& marker = game->createObject("questionMask");
        marker.setActive(false);
        gm->pursuitStarted.add([&marker] { marker.setActive(true); });
        gm->pursuitEnded.add([&marker] { marker.setActive(false); });
        Character& seeker = placeSeeker({0, 0, 0});
        seeker.isPlayer = c.seekerIsPlayers;
        // For the AI hider case the player stands behind the seeker and about 17 units away, well
        // outside the range of 6.
        Character& player = placeHider(c.aiHiderInstead ? Vec3{-12, 0, -12} : Vec3{0, 0, c.distance}, true);
        Character* other = c.aiHiderInstead ? &placeHider({0, 0, c.distance}) : nullptr;
        step();
        seeker.inMatch = true;
        gm->setPlayerCharacter(&player);
        if (c.invisible) gm->startInvisibility();
        // With range 0 nobody may be seen. The real range is set afterwards and has a single frame
        // to take effect, which fails if the cone keeps an older value.
        setConeRange(0);
        step();
        EXPECT_FALSE(seeker.isPursuing);
        EXPECT_TRUE(forwardOf(seeker).visibleTargets.empty());
        setConeRange(c.rangeFoward);
        step();

        const PursuitCone& forward = forwardOf(seeker);
        EXPECT_EQ(forward.seeker.get(), &seeker);
        EXPECT_EQ(holds(forward.visibleTargets, player), c.listed);
        if (other) {
            EXPECT_FALSE(holds(forward.visibleTargets, *other));
        }
        EXPECT_EQ(seeker.isPursuing, c.pursues);
        EXPECT_EQ(marker.activeSelf(), c.pursues);
    }
}

}  // namespace
