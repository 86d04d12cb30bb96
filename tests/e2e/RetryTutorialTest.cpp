// The invisible retry reloads the level and its set-up goes straight into the match, or, for a
// player who has not confirmed the hider tutorial, shows the tutorial in the lobby's place. The
// set-up reaches the lobby only through the hook the lobby fills in when it starts.

#include "e2e/ScriptedGame.h"

namespace {

using InvisibleRetry = ScriptedGame;

TEST_F(InvisibleRetry, AnInvisibleRetryShowsTheUnseenHiderTutorialBeforeItsMatch) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(play("btnHide"));
    ASSERT_TRUE(stepUntil([&] { return screen() == "Lose"; }, 12, [&] { intoCone(player(), *anAiSeeker()); }));
    profile().hiderTutorialSeen = 0;  // as if the tutorial had never been confirmed

    click("btnItem");
    ASSERT_TRUE(stepUntil([&] { return screen() == "Tutorial"; }, 5)) << "the video rewards and the tutorial shows";
    EXPECT_TRUE(gm()->playerInvisible());
    EXPECT_FALSE(gm()->matchRunning()) << "the match waits for the tutorial";
    EXPECT_FALSE(shows("LobbyScreen")) << "the tutorial stands in the lobby's place";

    click("btnOK");
    ASSERT_TRUE(stepUntil([&] { return screen() == "GamePlay" && gm()->matchRunning(); }, 5));
    EXPECT_TRUE(gm()->playerInvisible());
}

}  // namespace
