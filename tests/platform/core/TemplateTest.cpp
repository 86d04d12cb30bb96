/*
 * Checks that instantiating a template gives a separate, complete and started copy. A template is
 * an object tree that exists in a Game but never starts; instantiate copies its objects and
 * components, points references within the tree at the copies, and then runs the created calls.
 * The tests set up a template, copy it, and compare the copy's fields and references with those of
 * the source.
 */
#include <gtest/gtest.h>

#include "CoreTestSupport.h"

using namespace platform;

namespace {

// Holds a plain value, a container and references to objects, components and transforms, so each
// kind of field can be checked after a copy.
struct Linked : Behaviour<Linked> {
    int value = 0;
    std::vector<int> list;
    Ref<SceneObject> target;   // into the subtree: follows the copy
    Ref<Linked> peer;          // into the subtree: follows the copy
    Ref<SceneObject> outside;  // outside the subtree: stays
    Ref<Transform> point;
    int creates = 0;
    void onCreate() override { ++creates; }
};

TEST(Templates, ACopyHasEveryComponentAndFieldAndIsIndependent) {
    Game game(coretest::quietOptions());
    SceneObject& world = game.createObject("world");
    std::unique_ptr<SceneObject> tmpl = game.createTemplate("Hider");
    SceneObject& model = game.createObject("model", tmpl.get());
    model.setLayer(9);
    model.setTag("Character");
    model.transform().setLocalPosition({0, 1, 0});
    auto& root = tmpl->addComponent<Linked>();
    auto& inner = model.addComponent<Linked>();
    root.value = 7;
    root.list = {1, 2, 3};
    root.target = &model;
    root.peer = &inner;
    root.outside = &world;
    root.point = &model.transform();
    // The two components refer to each other, so whichever is copied first points at one that has
    // no copy yet. Both references must still end up inside the new tree.
    inner.peer = &root;
    EXPECT_EQ(root.creates, 0) << "a template never starts";

    SceneObject& parent = game.createObject("parent");
    parent.transform().setLocalPosition({5, 0, 0});
    SceneObject& copy = game.instantiate(*tmpl, &parent);
    auto* c = copy.getComponent<Linked>();
    ASSERT_NE(c, nullptr);
    SceneObject* copyModel = copy.find("model");
    ASSERT_NE(copyModel, nullptr);
    EXPECT_EQ(copyModel->layer(), 9);
    EXPECT_EQ(copyModel->tag(), "Character");
    EXPECT_EQ(c->value, 7);
    EXPECT_EQ(c->list, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(c->target.get(), copyModel);
    EXPECT_EQ(c->peer.get(), copyModel->getComponent<Linked>());
    EXPECT_EQ(c->point.get(), &copyModel->transform());
    EXPECT_EQ(copyModel->getComponent<Linked>()->peer.get(), c);
    EXPECT_EQ(c->outside.get(), &world);
    EXPECT_EQ(c->creates, 1);
    // The parent stands at x = 5 and the model's local x is 0, which gives a world x of 5.
    EXPECT_NEAR(copyModel->transform().position().x, 5.0f, 1e-5f) << "local pose kept under the new parent";

    // Changes the copy in three ways and then reads the source, to show that no storage is shared.
    c->value = 99;
    c->list.push_back(4);
    copyModel->transform().setLocalPosition({3, 3, 3});
    EXPECT_EQ(root.value, 7);
    EXPECT_EQ(root.list.size(), 3u);
    EXPECT_EQ(model.transform().localPosition(), Vec3(0, 1, 0));

    copy.destroy();
    game.step(coretest::kDt);
    EXPECT_EQ(root.target.get(), &model) << "destroying the copy leaves the template whole";
}

TEST(Templates, CreatedCallsRunAfterTheWholeCopyExists) {
    Game game(coretest::quietOptions());
    // Looks for its child from within onCreate. It sits on the root, so if objects were copied and
    // started one by one, the child would not be there yet.
    struct SeesSibling : Behaviour<SeesSibling> {
        bool sawChild = false;
        void onCreate() override {
            sawChild = object().find("late") && object().find("late")->getComponent<coretest::Recorder>();
        }
    };
    auto tmpl = game.createTemplate("t");
    tmpl->addComponent<SeesSibling>();
    game.createObject("late", tmpl.get()).addComponent<coretest::Recorder>();
    SceneObject& copy = game.instantiate(*tmpl);
    EXPECT_TRUE(copy.getComponent<SeesSibling>()->sawChild);
}

}  // namespace
