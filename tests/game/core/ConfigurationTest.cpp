#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Errors.h"
#include "engine/core/Scene.h"
#include "engine/io/Log.h"
#include "engine/io/Resources.h"
#include "game/core/AssetsConfiguration.h"
#include "game/core/AudioConfiguration.h"
#include "game/core/EditorConfiguration.h"
#include "game/core/GUIConfiguration.h"
#include "game/core/GameplayConfiguration.h"
#include "game/core/LevelsConfiguration.h"
#include "game/core/ManagerTestScene.h"

using game::AudioConfiguration;
using game::Configuration;
using game::GameplayConfiguration;
using game::GUIConfiguration;
using game_test::TempAssetRoot;

namespace {

template <class F>
std::string contentErrorOf(F&& f) {
    try {
        f();
    } catch (const engine::ContentError& e) {
        return e.what();
    }
    return "(no error)";
}

}  // namespace

// The shipped assets hold the class defaults.
TEST(Configuration, ShippedGameplayAndGuiAssetsHoldTheDefaults) {
    engine::Scene scene;
    const GameplayConfiguration* g = GameplayConfiguration::instance();
    ASSERT_NE(g, nullptr);
    const GameplayConfiguration d;
    EXPECT_EQ(g->assetPath, "_Configuration/Gameplay.json");
    EXPECT_EQ(g->offsetForBrickInTower, d.offsetForBrickInTower);
    EXPECT_EQ(g->speedOfTower, d.speedOfTower);
    EXPECT_EQ(g->ballsPerSquare, d.ballsPerSquare);
    EXPECT_EQ(g->distanceBetweenTopAndBottomToReadMove, d.distanceBetweenTopAndBottomToReadMove);
    EXPECT_EQ(g->delayBetweenNextWallBricks, d.delayBetweenNextWallBricks);
    EXPECT_EQ(g->failScreenTime, d.failScreenTime);
    EXPECT_EQ(d.offsetForBrickInTower, 0.08f);
    EXPECT_EQ(d.ballsPerSquare, 2);

    const GUIConfiguration* u = GUIConfiguration::instance();
    ASSERT_NE(u, nullptr);
    const GUIConfiguration e;
    EXPECT_EQ(u->assetPath, "_Configuration/GUI.json");
    EXPECT_EQ(u->winPanelDelay, e.winPanelDelay);
    EXPECT_EQ(u->winPanelWithExplosivesDelay, e.winPanelWithExplosivesDelay);
    EXPECT_EQ(u->GuiVisible, true);
    EXPECT_EQ(u->DebugGuiVisible, false);
    EXPECT_EQ(u->privacyPolicyURL, e.privacyPolicyURL);
    EXPECT_NE(u->privacyPolicyURL.find("/home/privacy-policy/"), std::string::npos);
    EXPECT_EQ(u->physicalBackButtonEnable, true);
    EXPECT_EQ(u->showScreenTime, 0.7f);
    EXPECT_EQ(u->hideScreenTime, 0.7f);
    EXPECT_EQ(u->showPopupTime, 0.7f);
    EXPECT_EQ(u->hidePopusTime, 0.7f);
}

TEST(Configuration, InstanceIsLoadedOncePerSceneAndFoundByType) {
    TempAssetRoot assets;
    // The file name does not matter; with two assets of a type the first file wins.
    assets.write("b-tuning.json", R"({"type":"GameplayConfiguration","speedOfTower":7})");
    assets.write("c-tuning.json", R"({"type":"GameplayConfiguration","speedOfTower":8})");
    assets.write("a-gui.json", R"({"type":"GUIConfiguration"})");
    {
        engine::Scene scene;
        GameplayConfiguration* first = GameplayConfiguration::instance();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->speedOfTower, 7.0f);
        EXPECT_EQ(first->failScreenTime, 0.15f);  // not in the file: the default
        assets.write("b-tuning.json", R"({"type":"GameplayConfiguration","speedOfTower":9})");
        EXPECT_EQ(GameplayConfiguration::instance(), first);
        EXPECT_EQ(GameplayConfiguration::instance()->speedOfTower, 7.0f);
    }
    // A new scene loads its own.
    engine::Scene next;
    EXPECT_EQ(GameplayConfiguration::instance()->speedOfTower, 9.0f);
    // Templates only: the store adds no live object.
    EXPECT_EQ(next.objectCount(), 0u);
}

TEST(Configuration, MissingAssetIsEmptyAndTheNextReadTriesAgain) {
    TempAssetRoot assets;
    engine::Scene scene;
    EXPECT_EQ(GameplayConfiguration::instance(), nullptr);
    EXPECT_EQ(game::LevelsConfiguration::instance(), nullptr);
    assets.write("Gameplay.json", R"({"type":"GameplayConfiguration","ballsPerSquare":3})");
    ASSERT_NE(GameplayConfiguration::instance(), nullptr);
    EXPECT_EQ(GameplayConfiguration::instance()->ballsPerSquare, 3);
}

TEST(Configuration, WritingInstanceReplacesTheAsset) {
    engine::Scene scene;
    auto mine = std::make_unique<GameplayConfiguration>();
    mine->speedOfTower = 1.5f;
    GameplayConfiguration* raw = mine.get();
    GameplayConfiguration::SetInstance(std::move(mine));
    EXPECT_EQ(GameplayConfiguration::instance(), raw);
    GameplayConfiguration::SetInstance(nullptr);
    EXPECT_NE(GameplayConfiguration::instance(), raw);  // read from the asset folder again
}

// Bad assets stop the game with the file, and the line and column or the field, in the message.
TEST(Configuration, MalformedAssetsAreRefusedNamingFileAndPlace) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"{\"type\":\"GameplayConfiguration\",\n \"speedOfTower\": 6,,\n}",
         "_Configuration/Gameplay.json:2:20: syntax error"},
        {R"({"type":"GameplayConfiguration","speedOfTower":"fast"})",
         "_Configuration/Gameplay.json: field \"speedOfTower\" must be a number, not string"},
        {R"({"type":"GameplayConfiguration","ballsPerSquare":2.5})",
         "_Configuration/Gameplay.json: field \"ballsPerSquare\" must be a whole number, not "
         "number"},
        {R"({"type":"GameplayConfiguration","ballsPerSquare":9999999999})",
         "_Configuration/Gameplay.json: field \"ballsPerSquare\" is out of range (9999999999)"},
        {R"({"speedOfTower":6})",
         "_Configuration/Gameplay.json: needs a \"type\" field naming its configuration class"},
        {R"([1,2])",
         "_Configuration/Gameplay.json: a configuration asset is a JSON object, not array"},
    };
    for (const Case& c : cases) {
        TempAssetRoot assets;
        assets.write("Gameplay.json", c.text);
        engine::Scene scene;
        const std::string message = contentErrorOf([] { GameplayConfiguration::instance(); });
        EXPECT_EQ(message.rfind(c.message, 0), 0u) << message;
    }
    TempAssetRoot assets;
    assets.write("GUI.json", R"({"type":"GUIConfiguration","GuiVisible":"yes"})");
    engine::Scene scene;
    EXPECT_EQ(contentErrorOf([] { GUIConfiguration::instance(); }),
              "_Configuration/GUI.json: field \"GuiVisible\" must be true or false, not string");
    assets.write("GUI.json", R"({"type":"LevelsConfiguration","AllLevels":["a.txt",3]})");
    EXPECT_EQ(contentErrorOf([] { game::LevelsConfiguration::instance(); }),
              "_Configuration/GUI.json: field \"AllLevels\" entry 1 must be a text, not number");
}

TEST(Configuration, LoadByTypeNameGivesOnlyConfigurations) {
    TempAssetRoot assets;
    assets.write("GUI.json", R"({"type":"GUIConfiguration","showPopupTime":0.2})");
    assets.write("Other.json", R"({"type":"PlayerProgress"})");
    engine::Scene scene;
    auto gui = Configuration::Load("GUIConfiguration");
    ASSERT_NE(dynamic_cast<GUIConfiguration*>(gui.get()), nullptr);
    EXPECT_EQ(static_cast<GUIConfiguration*>(gui.get())->showPopupTime, 0.2f);
    EXPECT_EQ(Configuration::Load("PlayerProgress"), nullptr);
    EXPECT_EQ(Configuration::Load("AudioConfiguration"), nullptr);
    EXPECT_EQ(Configuration::Load("Unknown"), nullptr);
}

TEST(Configuration, AsyncPathIsTheTypeNameWithoutConfiguration) {
    EXPECT_EQ(Configuration::LoadAsync<game::LevelsConfiguration>().path, "_Configuration/Levels");
    EXPECT_EQ(Configuration::LoadAsync<GUIConfiguration>().path, "_Configuration/GUI");
    EXPECT_EQ(Configuration::LoadAsync<GameplayConfiguration>().path, "_Configuration/Gameplay");
    EXPECT_EQ(Configuration::LoadAsync<AudioConfiguration>().path, "_Configuration/Audio");
    EXPECT_EQ(Configuration::LoadAsync<game::AssetsConfiguration>().path, "_Configuration/Assets");
    EXPECT_EQ(Configuration::LoadAsync<game::EditorConfiguration>().path, "_Configuration/Editor");
    EXPECT_EQ(Configuration::AsyncPath("ConfigurationXConfiguration"), "_Configuration/X");

    engine::Scene scene;
    auto gameplay = Configuration::LoadAsync<GameplayConfiguration>().Complete();
    ASSERT_NE(gameplay, nullptr);
    EXPECT_EQ(gameplay->speedOfTower, 6.0f);
}

TEST(AudioConfiguration, SoundArraysByNumber) {
    TempAssetRoot assets;
    assets.write(
        "Audio.json",
        R"({"type":"AudioConfiguration","_clipsArray_3":["jump","jump2"],"_clipsArray_19":["end"]})");
    engine::Scene scene;
    const AudioConfiguration* audio = AudioConfiguration::instance();
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->GetSoundArray(0), &audio->_clipsArray_0);
    EXPECT_EQ(audio->GetSoundArray(3), &audio->_clipsArray_3);
    EXPECT_EQ(*audio->GetSoundArray(3), (std::vector<std::string>{"jump", "jump2"}));
    EXPECT_EQ(audio->GetSoundArray(19), &audio->_clipsArray_19);
    EXPECT_EQ(*audio->GetSoundArray(19), std::vector<std::string>{"end"});
    EXPECT_EQ(audio->GetSoundArray(20), nullptr);
    EXPECT_EQ(audio->GetSoundArray(-1), nullptr);
}

namespace {
class CanvasStandIn final : public engine::Behaviour<CanvasStandIn> {};
}  // namespace

TEST(GUIConfiguration, VisibilityChangeLogsAndReachesTheRegisteredGuiWhileItLives) {
    engine::Scene scene;
    GUIConfiguration* gui = GUIConfiguration::instance();
    ASSERT_NE(gui, nullptr);
    engine::GameObject* go = scene.CreateGameObject("GUI");
    int applied = 0;
    GUIConfiguration::SetGuiVisibilityHandler(go->AddComponent<CanvasStandIn>(),
                                              [&] { ++applied; });
    engine::LogCapture log;
    gui->OnGuiVisibleValueChanged();
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(log.count("OnGuiVisibleValueChanged"), 1);
    scene.DestroyImmediate(go);
    gui->OnGuiVisibleValueChanged();
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(log.count("OnGuiVisibleValueChanged"), 2);
}

// The level list names level files; each one becomes a template of the loading scene.
TEST(LevelsConfiguration, ShippedListBuildsOneTemplatePerLevelFile) {
    const nlohmann::json list =
        engine::ParseJson(engine::Resources::ReadText("_Configuration/Levels.json"), "Levels.json");
    engine::Scene scene;
    const game::LevelsConfiguration* levels = game::LevelsConfiguration::instance();
    ASSERT_NE(levels, nullptr);
    ASSERT_EQ(levels->AllLevels.size(), list["AllLevels"].size());
    ASSERT_FALSE(levels->AllLevels.empty());
    for (const auto& level : levels->AllLevels) {
        ASSERT_TRUE(level);
        EXPECT_TRUE(level->isTemplate());
        EXPECT_EQ(level->scene(), &scene);
    }
    EXPECT_EQ(scene.objectCount(), 0u);
}
