// What the player sees, played through the whole game: the looks move meshes and stand-ins,
// never what the rules and the physics hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/io/Trace.h"
#include "engine/physics/Collider.h"
#include "game/content/Palette.h"
#include "game/movement/LockCameraSkyrig.h"
#include "game/presentation/FallingFigure.h"
#include "game/presentation/FloorCells.h"
#include "game/tower/UpdateTopPosition.h"
#include "scenarios/LevelPlay.h"

using engine::Vector3;
using game::GameState;
using testing_support::LevelPlay;

namespace {

std::string Map(int bricks, const std::string& rows) {
    return "title fixture\nbricks " + std::to_string(bricks) + "\nmap\n" + rows;
}

// Where the character's figure is drawn: its object's placement and its renderer's offset.
Vector3 drawnFigure(engine::GameObject& player) {
    const auto* mesh = player.GetComponent<engine::MeshRenderer>();
    const engine::Transform& t = player.transform();
    return t.position() + t.rotation() * mesh->offset;
}

engine::GameObject* standIn(engine::Scene& scene) {
    return scene.Find("FallingFigure");
}

}  // namespace

// A swipe into a rock on the neighbouring cell, or towards a wall piece with nothing to undo,
// does nothing: it is counted and traced as a bump, and the figure goes a little towards it and
// back while the body stays put. A swipe that moves is no bump.
TEST(Looks, ASwipeThatDoesNothingBumpsTheFigureTowardsItAndBack) {
    struct Case {
        const char* what;
        const char* rows;
        char swipe;
        const char* kind;  // of the bump, or nothing for a swipe that moves
    };
    const Case cases[] = {
        {"into a rock next to it", "~~~~~~\n~.S#.~\n~....~\n~~~~~~\n", 'E', "ordinary"},
        {"an undo with nothing to undo", "~~~~~~\n~.SW.~\n~....~\n~~~~~~\n", 'E', "undo"},
        {"a slide", "~~~~~~\n~.S..#\n~....~\n~~~~~~\n", 'E', nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelPlay play(Map(10, c.rows));
        play.Start();
        std::ostringstream trace;
        engine::Trace::Attach(&trace);
        const Vector3 body = play.player().transform().position();
        ASSERT_TRUE(play.Swipe(c.swipe));
        float reach = 0.0f;
        for (int i = 0; i < 30; ++i) {
            play.Frame();
            if (!c.kind) continue;
            EXPECT_EQ(play.player().transform().position(), body) << "the body stays";
            reach = std::max(reach, drawnFigure(play.player()).x - body.x);
        }
        engine::Trace::Close();
        const bool traced = trace.str().find("\"event\":\"bump\"") != std::string::npos;
        if (!c.kind) {
            EXPECT_EQ(play.move().bumps(), 0);
            EXPECT_FALSE(traced);
            continue;
        }
        EXPECT_EQ(play.move().bumps(), 1);
        EXPECT_TRUE(traced);
        EXPECT_NE(trace.str().find(std::string("\"kind\":\"") + c.kind + "\""), std::string::npos);
        EXPECT_GT(reach, 0.25f) << "towards the swipe (East)";
        EXPECT_LT(reach, 0.6f);
        EXPECT_LT(Vector3::Distance(drawnFigure(play.player()), body), 1e-3f) << "and back";
    }
}

// On a losing slide across floor that reaches the edge, the body is left to the physics while it
// rides its tower and sinks through it; the figure stays on the top brick. When the tower gives
// way, a stand-in takes the figure over and the body's figure is no longer drawn; the camera shakes
// and comes back to where the lock holds it.
TEST(Looks, TheFigureRidesOnTopOfItsTowerUntilItGivesWayThenAStandInFalls) {
    LevelPlay play(Map(40, "............................S\n"));
    play.Start();
    ASSERT_TRUE(play.Swipe('W'));
    float deepest = 0.0f;
    bool fell = false;
    for (int i = 0; i < 60 * 30 && !fell; ++i) {
        play.Frame();
        engine::GameObject* player = play.scene.FindWithTag(game::Tags::PLAYER);
        ASSERT_TRUE(player);
        auto* ride = player->GetComponent<game::UpdateTopPosition>();
        if (!ride->enabled()) {
            fell = true;
            break;
        }
        engine::GameObject* top = play.tower().Top();
        ASSERT_TRUE(top);
        const Vector3 drawn = drawnFigure(*player);
        EXPECT_NEAR(drawn.x, top->transform().position().x, 1e-4f);
        // On its top brick, or above it while the ride's smoothing catches up with a tower
        // that is laid into the wall faster than it settles.
        EXPECT_GE(drawn.y, top->transform().position().y + 0.45f);
        deepest = std::max(deepest, drawn.y - player->transform().position().y);
    }
    ASSERT_TRUE(fell) << "the tower gave way";
    EXPECT_GT(deepest, 1.0f) << "the body sank below the figure on the way";
    play.Frame();
    ASSERT_TRUE(standIn(play.scene));
    if (engine::GameObject* player = play.scene.FindWithTag(game::Tags::PLAYER)) {
        EXPECT_FALSE(player->GetComponent<engine::MeshRenderer>()->enabled());
    }

    const auto* lock =
        play.scene.Find(game::ObjectNames::CAMERA_RIG)->GetComponent<game::LockCameraSkyrig>();
    bool shook = false;
    for (int i = 0; i < 20; ++i) {
        play.Frame();
        const Vector3 c = engine::Camera::main()->transform()->position();
        shook = shook || c.x != lock->m_XPosition || c.z != lock->m_ZPosition;
    }
    EXPECT_TRUE(shook);
    play.Seconds(1.0);
    const Vector3 c = engine::Camera::main()->transform()->position();
    EXPECT_EQ(c.x, lock->m_XPosition);
    EXPECT_EQ(c.z, lock->m_ZPosition);
}

// Swiping from the edge towards the water: the wall brick laid over the hole goes under before
// it is taken away, and the figure, thrown off its giving tower, lands in the sea beyond the
// island, splashes and sinks out of sight; the loss is what the rules make it.
TEST(Looks, WhatHasNoFloorUnderItGoesUnderTheSea) {
    LevelPlay play(Map(18, "~~~~~~~\n~.....~\n~.....~\n~.....~\n~..S..~\n~..~..~\n~~~~~~~\n"));
    play.Start();
    const auto* floor = play.scene.FindObjectOfType<game::FloorCells>();
    ASSERT_TRUE(floor);
    const Vector3 hole = play.cell(3, 5);
    EXPECT_FALSE(floor->HasFloor(hole));
    EXPECT_TRUE(floor->HasFloor(play.cell(3, 4)));
    ASSERT_TRUE(play.Swipe('S'));

    float brickDepth = 0.0f;
    Vector3 figure;
    bool figureSeen = false, splashAtSea = false;
    for (int i = 0; i < 60 * 6; ++i) {
        play.Frame();
        if (engine::GameObject* wall = play.scene.Find(game::ObjectNames::WALL_CONTAINER))
            for (const engine::Transform* piece : wall->transform().children())
                if (piece->position().x == hole.x && piece->position().z == hole.z)
                    brickDepth = std::min(
                        brickDepth,
                        piece->gameObject()->GetComponent<engine::MeshRenderer>()->offset.y);
        if (engine::GameObject* s = standIn(play.scene)) {
            figure = s->transform().position();
            figureSeen = true;
        }
        for (engine::GameObject* root : play.scene.roots())
            if (root->name == "Fountain" && root->activeSelf())
                splashAtSea = splashAtSea || root->transform().position().y == floor->seaLevel;
    }
    EXPECT_LT(brickDepth, -0.5f) << "the brick over the hole dropped";
    EXPECT_TRUE(splashAtSea);
    ASSERT_TRUE(figureSeen);
    EXPECT_FALSE(floor->HasFloor(figure)) << "the figure went into the water";
    EXPECT_LT(figure.y, floor->seaLevel);
    EXPECT_FALSE(standIn(play.scene)) << "and sank out of sight";
    EXPECT_EQ(play.state(), GameState::GameOverLose);
}

// The wall ripples when it closes, brick after brick, and every brick comes back to rest; a
// wall switched over because a brick of it fell into the water does not ripple.
TEST(Looks, TheWallRipplesWhenItClosesNotWhenItFallsIn) {
    struct Case {
        const char* rows;
        bool closes;
    };
    for (const Case& c : {Case{"~~~~~~~\n~S...W~\n~.....~\n~~~~~~~\n", true},
                          Case{"~~~~~~~\n~S.~.W~\n~.....~\n~~~~~~~\n", false}}) {
        SCOPED_TRACE(c.rows);
        LevelPlay play(Map(6, c.rows));
        play.Start();
        ASSERT_TRUE(play.Swipe('E'));
        std::vector<float> highest;
        for (int i = 0; i < 60 * 4; ++i) {
            play.Frame();
            engine::GameObject* wall = play.scene.Find(game::ObjectNames::WALL_CONTAINER);
            const auto& pieces = wall->transform().children();
            highest.resize(std::max(highest.size(), pieces.size()), 0.0f);
            for (size_t k = 0; k < pieces.size(); ++k)
                highest[k] = std::max(
                    highest[k],
                    pieces[k]->gameObject()->GetComponent<engine::MeshRenderer>()->offset.y);
        }
        const int hopped = static_cast<int>(
            std::count_if(highest.begin(), highest.end(), [](float h) { return h > 0.3f; }));
        if (c.closes) {
            EXPECT_EQ(hopped, static_cast<int>(highest.size())) << "every brick hopped";
            for (const engine::Transform* piece :
                 play.scene.Find(game::ObjectNames::WALL_CONTAINER)->transform().children()) {
                const auto* mesh = piece->gameObject()->GetComponent<engine::MeshRenderer>();
                EXPECT_EQ(mesh->offset, Vector3{});
                EXPECT_EQ(mesh->scale, Vector3::one());
            }
        } else {
            EXPECT_EQ(hopped, 0);
            EXPECT_EQ(play.state(), GameState::GameOverLose);
        }
    }
}

// Balls pop in: each one's mesh grows from nothing past its size and settles at it, its
// collider as large as ever from the start.
TEST(Looks, BallsPopIn) {
    LevelPlay play(Map(20, "~~~~~~~\n~S...W~\n~.....~\n~.....~\n~W....~\n~~~~~~~\n"));
    play.Start();
    ASSERT_TRUE(play.Swipe('E'));
    ASSERT_TRUE(play.RunUntil([&] { return play.status().ballsSpawned > 0; }, 5.0));
    engine::GameObject* ball =
        play.spawner().gameObject()->transform().children().front()->gameObject();
    const auto* mesh = ball->GetComponent<engine::MeshRenderer>();
    const float rest = 0.5f;
    float smallest = mesh->scale.x, largest = 0.0f;
    for (int i = 0; i < 30; ++i) {
        EXPECT_FLOAT_EQ(ball->GetComponent<engine::SphereCollider>()->radius(), 0.25f);
        play.Frame();
        smallest = std::min(smallest, mesh->scale.x);
        largest = std::max(largest, mesh->scale.x);
    }
    EXPECT_LT(smallest, 0.5f * rest);
    EXPECT_GT(largest, 1.05f * rest);
    EXPECT_FLOAT_EQ(mesh->scale.x, rest);
}

// A brick taken back from the wall by an undo wears the tower's colours, layer by layer, not the
// wall's.
TEST(Looks, PickedUpBricksWearTheTowersColours) {
    LevelPlay play(Map(10, "~~~~~~~~\n~S....#~\n~......~\n~~~~~~~~\n"));
    play.Start();
    ASSERT_TRUE(play.Swipe('E'));
    ASSERT_TRUE(play.WaitSettled());
    ASSERT_TRUE(play.Swipe('W'));
    ASSERT_TRUE(play.WaitSettled());
    ASSERT_EQ(play.tower().size(), 10);
    const auto& layers = game::Palette::Get().towerLayers;
    for (int i = 0; i < play.tower().size(); ++i)
        EXPECT_EQ(play.tower().Brick(i)->GetComponent<engine::MeshRenderer>()->material,
                  layers[static_cast<size_t>(i) % layers.size()])
            << "brick " << i;
}
