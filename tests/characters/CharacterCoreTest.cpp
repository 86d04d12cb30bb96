// The character core: registration, skins and layers, the match start and end, the timed
// target choice and the patrol point draw.

#include "CharacterFixture.h"

#include "platform/tween/TweenManager.h"

using platform::Vec3;

namespace {

struct CharacterCore : CharacterFixture {};

TEST_F(CharacterCore, EveryHiderWearsTheHiderSkinAndOnlyTheBlueSeekerTheSeekerSkin) {
    Layout layout;
    layout.seekers = {{0, 0, -10}, {6, 0, -10}};
    layout.hiderSkin = 3;
    layout.seekerSkin = 2;
    buildLevel(layout);
    Character& blue = *seekers[0];
    Character& pink = *seekers[1];
    const auto pinkOwn =
        app::prefabs::grubble(*game, false)->getComponent<Character>()->skinnedMeshRendererGrubble->material;

    ASSERT_EQ(gm->listCharacter.size(), 3u);
    ASSERT_EQ(gm->listGrubble.size(), 2u);
    for (Character* h : hiders) {
        SCOPED_TRACE(h->isPlayer ? "player's hider" : "AI hider");
        EXPECT_EQ(h->skinnedMeshRendererMan->material, shop->productShop[3].materialProduct);
        EXPECT_EQ(h->skinnedMeshRendererMan->mesh, shop->productShop[3].meshProduct);
    }
    EXPECT_EQ(blue.skinnedMeshRendererGrubble->material, shop->produProductShopGrubblectShop[2].materialProduct);
    EXPECT_NE(pink.skinnedMeshRendererGrubble->material, shop->produProductShopGrubblectShop[2].materialProduct);
    EXPECT_EQ(pink.skinnedMeshRendererGrubble->material->color, pinkOwn->color);
}

TEST_F(CharacterCore, AiHidersMoveToTheFreeLayerThePlayersHiderDoesNot) {
    buildLevel();
    EXPECT_EQ(player->object().layer(), platform::layers::Player);
    for (std::size_t i = 1; i < hiders.size(); ++i)
        EXPECT_EQ(hiders[i]->object().layer(), platform::layers::FreeHider);
    EXPECT_EQ(seekers[0]->object().layer(), platform::layers::Seeker);
    EXPECT_TRUE(hiders[1]->isRevival);
    EXPECT_FLOAT_EQ(seekers[0]->radiusRadaFollowPlayerOfGrubble, gm->radiusRadaFollowPlayerOfGrubble);
}

TEST_F(CharacterCore, MatchStartGivesThePlayerTheCameraAndSendsAiHidersWalking) {
    buildLevel();
    platform::SceneObject& rig = game->createObject("rig");
    auto& overview = game->createObject("cameraExtra1", &rig).addComponent<platform::VirtualCamera>();
    auto& firstPerson = game->createObject("cameraExtra2", &rig).addComponent<platform::VirtualCamera>();
    level->cameraExtra1 = &overview;
    level->cameraExtra2 = &firstPerson;
    play();

    EXPECT_EQ(gm->characterIsPlayer.get(), player);
    EXPECT_FALSE(player->_navMeshAgent->enabled());
    EXPECT_FALSE(overview.object().activeSelf());
    EXPECT_EQ(firstPerson.follow.get(), player->posCameraFirstPersion.get());
    for (std::size_t i = 1; i < hiders.size(); ++i) {
        EXPECT_TRUE(hiders[i]->isRun);
        EXPECT_TRUE(hiders[i]->isSetDestinationAi);
        EXPECT_TRUE(hiders[i]->_navMeshAgent->hasDestination());
    }
    EXPECT_FALSE(seekers[0]->isRun);  // a seeker waits for the hunt
}

TEST_F(CharacterCore, AiHiderPausesThreeSecondsAtEachPatrolPoint) {
    Layout layout;
    layout.hiders = {{0, 0, 0}, {-11, 0, -11}};
    layout.patrolPoints = {{-12, 0, -12}};
    buildLevel(layout);
    play();
    Character& h = *hiders[1];
    for (int i = 0; i < 180 && h.isRun; ++i)
        game->step(kDt);
    ASSERT_FALSE(h.isRun) << "never arrived";
    EXPECT_LT(flat(at(&h), {-12, 0, -12}), 0.4f);
    const double arrived = game->time().time;
    while (!h.isSetDestinationAi && game->time().time - arrived < 5)
        game->step(kDt);
    EXPECT_NEAR(game->time().time - arrived, Character::kPauseAtPoint, 2 * kDt);
}

TEST_F(CharacterCore, AfterEndGameAiCharactersStandIdleAndPursuitCallsStop) {
    buildLevel();
    play();
    hunt();
    Character& seeker = *seekers[0];
    seeker.radiusRadaFollowPlayerOfGrubble = 30;  // the player stays within reach
    seeker.AiGrubble(3);                          // a pursuit: the turn, then the 0.1 s calls
    run(1.3f);
    ASSERT_TRUE(seeker.isInvoking("GrubbleFollowPlayer"));

    gm->ShowWinLose(false);
    std::vector<Vec3> standing;
    for (Character* c : hiders)
        standing.push_back(at(c));
    standing.push_back(at(&seeker));
    run(2.0f);

    EXPECT_FALSE(seeker.isInvoking("GrubbleFollowPlayer"));
    for (std::size_t i = 1; i < hiders.size(); ++i) {
        EXPECT_LT(flat(at(hiders[i]), standing[i]), 0.05f);
        EXPECT_FALSE(hiders[i]->isRun);
        EXPECT_FALSE(hiders[i]->aniCharacterNow->getBool("Run"));
        EXPECT_FALSE(hiders[i]->isCharacterPlayGame);
    }
    EXPECT_LT(flat(at(&seeker), standing.back()), 0.05f);
    EXPECT_FALSE(seeker.isRun);
}

TEST_F(CharacterCore, EndGameDuringATurnStartsNoWalkAndNoPursuit) {
    buildLevel();
    play();
    hunt();
    Character& seeker = *seekers[0];
    seeker.AiGrubble(3);
    run(0.3f);  // still turning
    gm->ShowWinLose(true);
    run(1.5f);
    EXPECT_FALSE(seeker.isInvoking("GrubbleFollowPlayer"));
    EXPECT_FALSE(seeker.isSetDestinationAi);
    EXPECT_FALSE(game->slot<platform::TweenManager>().isTweening(seeker.object()));
}

TEST_F(CharacterCore, SelectTargetAfterLeavingPlayDoesNothing) {
    buildLevel();
    play();
    Character& h = *hiders[1];
    h.isSetDestinationAi = false;
    const Vec3 destination = h._navMeshAgent->destination();
    h.ControlAni(CharacterAnimation::Idle);
    h.startRoutine(h.SelectTarget(0));
    h.isCharacterPlayGame = false;
    game->step(kDt);
    EXPECT_FALSE(h.isSetDestinationAi);
    EXPECT_FALSE(h.isRun);
    EXPECT_EQ(h._navMeshAgent->destination(), destination);
}

TEST_F(CharacterCore, WinAndLoseTriggersFollowTheSides) {
    struct Case {
        bool playerIsGrubble;
        int character;  // 0 the player's, 1 an AI hider, 2 an AI seeker
        const char* onWin;
    };
    const Case cases[] = {
        {false, 0, "Win"}, {false, 1, "Win"},       {false, 2, "LoseAndDie"},
        {true, 0, "Win"},  {true, 1, "LoseAndDie"}, {true, 2, "Win"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "seeker player " << c.playerIsGrubble << ", character " << c.character);
        game = std::make_unique<platform::Game>(quiet());
        hiders.clear();
        seekers.clear();
        Layout layout;
        layout.playerHides = !c.playerIsGrubble;
        layout.seekers = {{0, 0, -10}, {6, 0, -10}};
        buildLevel(layout);
        Character* who = c.character == 0 ? player : c.character == 1 ? hiders[1] : seekers[1];
        who->aniCharacterNow = who->isGrubble ? who->aniCharacterGrubble : who->aniCharacterMan;
        const std::string onLose = std::string(c.onWin) == "Win" ? "LoseAndDie" : "Win";
        who->AniWinGame();
        EXPECT_TRUE(who->aniCharacterNow->getTrigger(c.onWin));
        who->aniCharacterNow->resetTrigger(c.onWin);
        who->AniLoseGame();
        EXPECT_TRUE(who->aniCharacterNow->getTrigger(onLose));
    }
}

TEST_F(CharacterCore, OutlinesFollowTheToggle) {
    buildLevel();
    ASSERT_TRUE(hiders[1]->outLineMan->enabled());
    gm->OnOffOutLine();
    EXPECT_FALSE(hiders[1]->outLineMan->enabled());
    EXPECT_FALSE(seekers[0]->outLineGrubble->enabled());
    gm->OnOffOutLine();
    EXPECT_TRUE(hiders[1]->outLineMan->enabled());
    EXPECT_TRUE(seekers[0]->outLineGrubble->enabled());
}

TEST_F(CharacterCore, SeekerPatrolDrawAvoidsThePointEverySeekerHeadsToAndNeverHangs) {
    struct Case {
        const char* what;
        std::vector<Vec3> points;
        int seekerCount;
        Vec3 everyoneHeadsTo;
        std::vector<Vec3> allowed;
    };
    const Vec3 a{-12, 0, -12}, b{12, 0, -12};
    const Case cases[] = {
        {"two seekers both heading to a", {a, b}, 2, a, {b}},
        {"one seeker heading to a", {a, b}, 1, a, {b}},
        {"one point, already everyone's: the draw gives up", {a}, 2, a, {a}},
        {"one point, one seeker", {a}, 1, a, {a}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game = std::make_unique<platform::Game>(quiet());
        hiders.clear();
        seekers.clear();
        Layout layout;
        layout.patrolPoints = c.points;
        layout.seekers.assign(static_cast<std::size_t>(c.seekerCount), Vec3{0, 0, -10});
        layout.seekers.back().x += 3;
        buildLevel(layout);
        play();
        for (Character* s : seekers)
            s->_navMeshAgent->setDestination(c.everyoneHeadsTo);
        for (int draw = 0; draw < 50; ++draw) {
            const Vec3 p = seekers[0]->RandomNav();
            bool ok = false;
            for (Vec3 allowed : c.allowed)
                ok = ok || flat(p, allowed) < 0.01f;
            ASSERT_TRUE(ok) << "drew " << p.x << ", " << p.z;
        }
    }
}

TEST_F(CharacterCore, RandomNavWithoutPatrolPointsStaysWhereItIs) {
    Layout layout;
    layout.patrolPoints.clear();
    buildLevel(layout);
    EXPECT_EQ(hiders[1]->RandomNav(), at(hiders[1]));
    EXPECT_EQ(seekers[0]->RandomNav(), at(seekers[0]));
}

}  // namespace
