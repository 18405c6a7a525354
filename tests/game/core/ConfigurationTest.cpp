/*
 * Checks how configuration assets become typed objects: found by their "type" field, loaded once
 * per scene, range-checked, and refused with the file and place when malformed. Tests without a
 * TempAssetRoot read the shipped assets; the others first write JSON into a temporary root, then
 * create a scene, and only then call instance(), which does the loading. contentErrorOf turns a
 * refusal into text, so the tables can compare whole messages. The level list gets further tests,
 * because loading it also checks every level file it names, while the level templates are built
 * later, on request.
 */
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

// Runs f and gives the message of the ContentError it throws. With no error the result is a text
// no case expects, so a bad asset that gets accepted shows up as a mismatch. Exceptions of other
// types pass through and fail the test.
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
    // The scene comes first, since each scene keeps its own loaded configurations.
    engine::Scene scene;
    const GameplayConfiguration* g = GameplayConfiguration::instance();
    ASSERT_NE(g, nullptr);
    // A fresh object holds the values written in the class, to be set against those read from the
    // asset.
    const GameplayConfiguration d;
    EXPECT_EQ(g->assetPath, "_Configuration/Gameplay.json");
    EXPECT_EQ(g->offsetForBrickInTower, d.offsetForBrickInTower);
    EXPECT_EQ(g->speedOfTower, d.speedOfTower);
    EXPECT_EQ(g->ballsPerSquare, d.ballsPerSquare);
    EXPECT_EQ(g->distanceBetweenTopAndBottomToReadMove, d.distanceBetweenTopAndBottomToReadMove);
    EXPECT_EQ(g->delayBetweenNextWallBricks, d.delayBetweenNextWallBricks);
    EXPECT_EQ(g->failScreenTime, d.failScreenTime);
    // Comparing the asset with the class would still pass if both changed together, so a few
    // values are also pinned as plain numbers.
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
    // Must outlive the scenes below, which read their assets from this folder.
    TempAssetRoot assets;
    // The file name does not matter; with two assets of a type the first file wins.
    assets.write("b-tuning.json", R"({"type":"GameplayConfiguration","speedOfTower":7})");
    assets.write("c-tuning.json", R"({"type":"GameplayConfiguration","speedOfTower":8})");
    // Comes first by name but has another type, so the search for GameplayConfiguration has to
    // pass over it.
    assets.write("a-gui.json", R"({"type":"GUIConfiguration"})");
    {
        // The inner block ends this scene before the next is made, and its loaded configuration
        // with it.
        engine::Scene scene;
        GameplayConfiguration* first = GameplayConfiguration::instance();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->speedOfTower, 7.0f);
        EXPECT_EQ(first->failScreenTime, 0.15f);  // not in the file: the default
        // The change on disk must not reach a configuration already loaded: same object, still 7.
        assets.write("b-tuning.json", R"({"type":"GameplayConfiguration","speedOfTower":9})");
        EXPECT_EQ(GameplayConfiguration::instance(), first);
        EXPECT_EQ(GameplayConfiguration::instance()->speedOfTower, 7.0f);
    }
    // A new scene loads its own.
    engine::Scene next;
    // The 9 written during the first scene is picked up now, which shows that nothing was carried
    // over from it.
    EXPECT_EQ(GameplayConfiguration::instance()->speedOfTower, 9.0f);
    // Templates only: the store adds no live object.
    EXPECT_EQ(next.objectCount(), 0u);
}

TEST(Configuration, MissingAssetIsEmptyAndTheNextReadTriesAgain) {
    TempAssetRoot assets;
    engine::Scene scene;
    // A miss gives null without an error, and is not remembered: once the file exists, the same
    // scene finds it.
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
    // The address is kept before the move, because SetInstance takes ownership and leaves mine
    // empty.
    GameplayConfiguration* raw = mine.get();
    GameplayConfiguration::SetInstance(std::move(mine));
    EXPECT_EQ(GameplayConfiguration::instance(), raw);
    // Null clears the slot, and the next read loads from the assets again.
    GameplayConfiguration::SetInstance(nullptr);
    EXPECT_NE(GameplayConfiguration::instance(), raw);  // read from the asset folder again
}

// Every number has a range the game can play with; the ends are taken, a step past them refused
// with the file and the field. Columns: class, field, lowest, highest, a value past each end.
TEST(Configuration, EveryNumberHasARangeAndAValueOutsideItIsRefused) {
    // The numbers are kept as text so that each can be pasted into the JSON and looked for,
    // spelled the same way, in the message; "1e+30" would be awkward to rebuild from a float.
    struct Case {
        const char* type;
        const char* key;
        const char* lowest;
        const char* highest;
        const char* below;
        const char* above;
    };
    // Where the lowest value is 0, the value below it is negative; for speedOfTower, which starts
    // at 0.5, 0 itself is already refused. The very large values make sure that the range is
    // checked on the number as written, before it is narrowed to the field's type.
    const Case cases[] = {
        {"GameplayConfiguration", "offsetForBrickInTower", "0", "0.5", "-0.01", "1e+30"},
        {"GameplayConfiguration", "speedOfTower", "0.5", "1000", "0", "1e+30"},
        {"GameplayConfiguration", "ballsPerSquare", "1", "100", "0", "2147483647"},
        {"GameplayConfiguration", "distanceBetweenTopAndBottomToReadMove", "0.001", "1", "-0.4",
         "1.5"},
        {"GameplayConfiguration", "delayBetweenNextWallBricks", "0", "1", "-0.05", "1e+30"},
        {"GameplayConfiguration", "failScreenTime", "0", "1", "-1", "60"},
        {"GUIConfiguration", "winPanelDelay", "0", "10", "-1", "11"},
        {"GUIConfiguration", "winPanelWithExplosivesDelay", "0", "10", "-1", "1000.5"},
        {"GUIConfiguration", "showScreenTime", "0", "5", "-0.7", "5.5"},
        {"GUIConfiguration", "hideScreenTime", "0", "5", "-0.7", "100"},
        {"GUIConfiguration", "showPopupTime", "0", "5", "-0.7", "6"},
        {"GUIConfiguration", "hidePopusTime", "0", "5", "-0.001", "1e+300"},
    };
    for (const Case& c : cases) {
        // Builds the asset in memory, without a file, for instance
        // {"type":"GameplayConfiguration","speedOfTower":0.5}, and sends it through the same
        // conversion. The class is a template argument, so the type name has to be turned into a
        // branch here.
        const auto read = [&](const std::string& value) {
            const engine::Resources::JsonAsset asset{
                "_Configuration/Asset.json",
                nlohmann::json::parse(std::string("{\"type\":\"") + c.type + "\",\"" + c.key +
                                      "\":" + value + "}")};
            if (std::string(c.type) == "GUIConfiguration")
                game::Configuration::FromAsset<game::GUIConfiguration>(asset);
            else
                game::Configuration::FromAsset<GameplayConfiguration>(asset);
        };
        // Both ends belong to the range.
        EXPECT_NO_THROW(read(c.lowest)) << c.key;
        EXPECT_NO_THROW(read(c.highest)) << c.key;
        for (const char* value : {c.below, c.above}) {
            try {
                read(value);
                // ADD_FAILURE, unlike FAIL, lets the remaining values and fields run.
                ADD_FAILURE() << c.key << " " << value << " accepted";
            } catch (const engine::ContentError& e) {
                // For speedOfTower and 0 this reads: field "speedOfTower" must be from 0.5 to
                // 1000, not 0.
                EXPECT_EQ(std::string(e.what()),
                          std::string("_Configuration/Asset.json: field \"") + c.key +
                              "\" must be from " + c.lowest + " to " + c.highest + ", not " +
                              value);
            }
        }
    }
}

// Bad assets stop the game with the file, and the line and column or the field, in the message.
// Columns: the asset's text, the class read, and the message, whole or (for the parser's long
// syntax messages, "...") its beginning.
TEST(Configuration, MalformedAssetsAreRefusedNamingFileAndPlace) {
    // Names the class whose instance() is to read the asset; the switch in the loop below maps
    // each value to its call.
    enum Reader { Gameplay, Gui, Audio, Levels };
    struct Case {
        std::string text;
        Reader read;
        std::string message;
    };
    const Case cases[] = {
        {"{\"type\":\"GameplayConfiguration\",\n \"speedOfTower\": 6,,\n}", Gameplay,
         "_Configuration/Asset.json:2:20: syntax error..."},
        {"", Gameplay,
         "_Configuration/Asset.json:1:1: syntax error while parsing value - unexpected end of "
         "input..."},
        {R"({"type":"GUIConfiguration"} x)", Gui,
         "_Configuration/Asset.json:1:29: syntax error..."},
        {std::string(100000, '['), Gameplay, "_Configuration/Asset.json:1:100001: syntax error..."},
        {R"({"type":"GameplayConfiguration","speedOfTower":"fast"})", Gameplay,
         "_Configuration/Asset.json: field \"speedOfTower\" must be a number, not string"},
        {R"({"type":"GameplayConfiguration","failScreenTime":true})", Gameplay,
         "_Configuration/Asset.json: field \"failScreenTime\" must be a number, not boolean"},
        // A number too large for any type is refused where it stands, not thrown past the game.
        {R"({"type":"GameplayConfiguration","speedOfTower":6e999})", Gameplay,
         "_Configuration/Asset.json:1:48: number overflow parsing '6e999'"},
        {"{\"type\":\"GameplayConfiguration\",\n\"ballsPerSquare\":-1e400}", Gameplay,
         "_Configuration/Asset.json:2:18: number overflow parsing '-1e400'"},
        {R"({"type":"GameplayConfiguration","ballsPerSquare":2.5})", Gameplay,
         "_Configuration/Asset.json: field \"ballsPerSquare\" must be a whole number, not number"},
        {R"({"type":"GameplayConfiguration","ballsPerSquare":9999999999})", Gameplay,
         "_Configuration/Asset.json: field \"ballsPerSquare\" must be from 1 to 100, not "
         "9999999999"},
        {R"({"type":"GameplayConfiguration","ballsPerSquare":-2147483649})", Gameplay,
         "_Configuration/Asset.json: field \"ballsPerSquare\" must be from 1 to 100, not "
         "-2147483649"},
        {R"({"type":"GameplayConfiguration","ballsPerSquare":18446744073709551615})", Gameplay,
         "_Configuration/Asset.json: field \"ballsPerSquare\" must be from 1 to 100, not "
         "18446744073709551615"},
        {R"({"type":"GameplayConfiguration","ballsPerSquare":[2]})", Gameplay,
         "_Configuration/Asset.json: field \"ballsPerSquare\" must be a whole number, not array"},
        {R"({"speedOfTower":6})", Gameplay,
         "_Configuration/Asset.json: needs a \"type\" field naming its configuration class"},
        {R"({"type":5})", Gameplay,
         "_Configuration/Asset.json: needs a \"type\" field naming its configuration class"},
        {R"([1,2])", Gameplay,
         "_Configuration/Asset.json: a configuration asset is a JSON object, not array"},
        {R"("GameplayConfiguration")", Gameplay,
         "_Configuration/Asset.json: a configuration asset is a JSON object, not string"},
        {R"({"type":"GUIConfiguration","GuiVisible":"yes"})", Gui,
         "_Configuration/Asset.json: field \"GuiVisible\" must be true or false, not string"},
        {R"({"type":"GUIConfiguration","GuiVisible":1})", Gui,
         "_Configuration/Asset.json: field \"GuiVisible\" must be true or false, not number"},
        {R"({"type":"GUIConfiguration","privacyPolicyURL":null})", Gui,
         "_Configuration/Asset.json: field \"privacyPolicyURL\" must be a text, not null"},
        {R"({"type":"AudioConfiguration","_clipsArray_3":"jump"})", Audio,
         "_Configuration/Asset.json: field \"_clipsArray_3\" must be a list of texts, not string"},
        {R"({"type":"AudioConfiguration","_clipsArray_19":["a",["b"]]})", Audio,
         "_Configuration/Asset.json: field \"_clipsArray_19\" entry 1 must be a text, not array"},
        {R"({"type":"LevelsConfiguration","AllLevels":["a.txt",3]})", Levels,
         "_Configuration/Asset.json: field \"AllLevels\" entry 1 must be a text, not number"},
        {R"({"type":"LevelsConfiguration","AllLevels":"levels/01-first-steps.txt"})", Levels,
         "_Configuration/Asset.json: field \"AllLevels\" must be a list of texts, not string"},
        {R"({"type":"LevelsConfiguration","AllLevels":[]})", Levels,
         "_Configuration/Asset.json: \"AllLevels\" lists no level; the game needs one"},
        {R"({"type":"LevelsConfiguration"})", Levels,
         "_Configuration/Asset.json: needs \"AllLevels\", the list of the level files"},
    };
    for (const Case& c : cases) {
        // Each case gets its own folder and its own scene, so no asset or loaded object is left
        // over from the case before.
        TempAssetRoot assets;
        assets.write("Asset.json", c.text);
        engine::Scene scene;
        // The load has to happen inside the lambda, because instance() is what throws; creating
        // the scene reads nothing that could fail here.
        const std::string message = contentErrorOf([&] {
            switch (c.read) {
                case Gameplay:
                    GameplayConfiguration::instance();
                    break;
                case Gui:
                    GUIConfiguration::instance();
                    break;
                case Audio:
                    AudioConfiguration::instance();
                    break;
                case Levels:
                    game::LevelsConfiguration::instance();
                    break;
            }
        });
        // Labels a failure with the start of the asset only, as one case is 100000 characters
        // long.
        const std::string text = c.text.substr(0, 80);
        // The three dots are a mark in the table and not part of the message: they are cut off,
        // and only that many characters of the real message are compared.
        if (c.message.ends_with("..."))
            EXPECT_EQ(message.substr(0, c.message.size() - 3),
                      c.message.substr(0, c.message.size() - 3))
                << text;
        else
            EXPECT_EQ(message, c.message) << text;
    }
}

namespace {
// Writes below the current asset root, so a TempAssetRoot has to be alive when this is called;
// otherwise the file would land among the shipped assets.
void writeAsset(const std::string& relativePath, const std::string& text) {
    const std::filesystem::path path =
        std::filesystem::path(engine::Resources::root()) / relativePath;
    // The levels folder does not exist in a new root, and opening a file does not create its
    // folder.
    std::filesystem::create_directories(path.parent_path());
    // The stream is a temporary and closes at the end of this statement, so the text is on disk
    // before anything reads it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}
}  // namespace

// Every level file the list names must lie in the asset folder and be a good level; a refusal
// names the list, the entry and the level file's own fault, so the designer knows which line of
// which file to mend.
TEST(LevelsConfiguration, EntriesOutsideTheAssetFolderOrUnreadableAreRefusedNamingListAndEntry) {
    struct Case {
        std::string entry;
        std::string message;  // after "_Configuration/Levels.json: "
    };
    const Case cases[] = {
        {"/etc/passwd",
         "\"AllLevels\" entry 1: /etc/passwd: asset paths are relative to the asset folder"},
        {"//etc/passwd",
         "\"AllLevels\" entry 1: //etc/passwd: asset paths are relative to the asset folder"},
        {"../Levels.json",
         "\"AllLevels\" entry 1: ../Levels.json: asset path leaves the asset folder"},
        {"levels/../../secret.txt",
         "\"AllLevels\" entry 1: levels/../../secret.txt: asset path leaves the asset folder"},
        {"levels/ok.txt/..",
         "\"AllLevels\" entry 1: levels/ok.txt/..: asset path leaves the asset folder"},
        {std::string("levels/..\0/x.txt", 16),
         "\"AllLevels\" entry 1: levels/..\\x00/x.txt: asset path holds a NUL byte"},
        {"", "\"AllLevels\" entry 1: asset path is empty"},
        {"levels/missing.txt",
         "\"AllLevels\" entry 1: levels/missing.txt: cannot open \"ROOT/levels/missing.txt\": No "
         "such file or directory"},
        {"levels", "\"AllLevels\" entry 1: levels: cannot read \"ROOT/levels\": Is a directory"},
        {"levels/bad.txt",
         "\"AllLevels\" entry 1: levels/bad.txt:2:8: brick count 0 is out of range (1 to 99)"},
    };
    for (const Case& c : cases) {
        TempAssetRoot assets;
        // The good level is entry 0 and the tested path entry 1, so the message proves that the
        // right entry is named and that a good one before it does no harm.
        writeAsset("levels/ok.txt", "title Ok\nbricks 5\nmap\nS.\n");
        writeAsset("levels/bad.txt", "title Bad\nbricks 0\nmap\nS.\n");
        nlohmann::json list = {{"type", "LevelsConfiguration"},
                               {"AllLevels", {"levels/ok.txt", c.entry}}};
        assets.write("Levels.json", list.dump());
        engine::Scene scene;
        std::string expected = "_Configuration/Levels.json: " + c.message;
        // The temporary folder's path is known only at run time, so the table writes ROOT, four
        // characters, and the real path goes in here. Messages without it stay as they are.
        if (const size_t at = expected.find("ROOT"); at != std::string::npos)
            expected.replace(at, 4, engine::Resources::root());
        EXPECT_EQ(contentErrorOf([] { game::LevelsConfiguration::instance(); }), expected);
    }
}

TEST(Configuration, LoadByTypeNameGivesOnlyConfigurations) {
    TempAssetRoot assets;
    assets.write("GUI.json", R"({"type":"GUIConfiguration","showPopupTime":0.2})");
    assets.write("Other.json", R"({"type":"PlayerProgress"})");
    engine::Scene scene;
    auto gui = Configuration::Load("GUIConfiguration");
    // The cast checks the real class behind the base pointer; only after that is the static_cast
    // on the next line sound.
    ASSERT_NE(dynamic_cast<GUIConfiguration*>(gui.get()), nullptr);
    EXPECT_EQ(static_cast<GUIConfiguration*>(gui.get())->showPopupTime, 0.2f);
    // Three ways to get null: a type that has an asset but is no configuration class, a
    // configuration class without an asset here, and a name that is neither.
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
    // Every "Configuration" in the name is dropped, not just the one at the end.
    EXPECT_EQ(Configuration::AsyncPath("ConfigurationXConfiguration"), "_Configuration/X");

    engine::Scene scene;
    // Complete() hands over the loaded object. No temporary root is in use, so the 6 comes from
    // the shipped Gameplay asset.
    auto gameplay = Configuration::LoadAsync<GameplayConfiguration>().Complete();
    ASSERT_NE(gameplay, nullptr);
    EXPECT_EQ(gameplay->speedOfTower, 6.0f);
}

TEST(AudioConfiguration, SoundArraysByNumber) {
    TempAssetRoot assets;
    // Only arrays 3 and 19 are given; the others keep their defaults.
    assets.write(
        "Audio.json",
        R"({"type":"AudioConfiguration","_clipsArray_3":["jump","jump2"],"_clipsArray_19":["end"]})");
    engine::Scene scene;
    const AudioConfiguration* audio = AudioConfiguration::instance();
    ASSERT_NE(audio, nullptr);
    // The result points at the member itself and not at a copy. An array the file leaves out still
    // has an address, so null is kept for numbers outside 0 to 19.
    EXPECT_EQ(audio->GetSoundArray(0), &audio->_clipsArray_0);
    EXPECT_EQ(audio->GetSoundArray(3), &audio->_clipsArray_3);
    EXPECT_EQ(*audio->GetSoundArray(3), (std::vector<std::string>{"jump", "jump2"}));
    EXPECT_EQ(audio->GetSoundArray(19), &audio->_clipsArray_19);
    EXPECT_EQ(*audio->GetSoundArray(19), std::vector<std::string>{"end"});
    // The first number past each end.
    EXPECT_EQ(audio->GetSoundArray(20), nullptr);
    EXPECT_EQ(audio->GetSoundArray(-1), nullptr);
}

namespace {
// An empty component whose only use is to have a lifetime that the visibility handler can be tied
// to.
class CanvasStandIn final : public engine::Behaviour<CanvasStandIn> {};
}  // namespace

TEST(GUIConfiguration, VisibilityChangeLogsAndReachesTheRegisteredGuiWhileItLives) {
    engine::Scene scene;
    GUIConfiguration* gui = GUIConfiguration::instance();
    ASSERT_NE(gui, nullptr);
    engine::GameObject* go = scene.CreateGameObject("GUI");
    // The handler holds a reference to this counter, so it has to be declared before the handler
    // is set and must outlive its calls.
    int applied = 0;
    GUIConfiguration::SetGuiVisibilityHandler(go->AddComponent<CanvasStandIn>(),
                                              [&] { ++applied; });
    // Starts after the set-up, so that the counts cover only the calls below.
    engine::LogCapture log;
    gui->OnGuiVisibleValueChanged();
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(log.count("OnGuiVisibleValueChanged"), 1);
    // With the owner destroyed, the next change still logs, taking the log count to 2, but no
    // longer calls the handler, so applied stays at 1.
    scene.DestroyImmediate(go);
    gui->OnGuiVisibleValueChanged();
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(log.count("OnGuiVisibleValueChanged"), 2);
}

// The level list names level files; each one becomes a template of the loading scene, built
// the first time it is asked for and kept from then on.
TEST(LevelsConfiguration, ShippedListBuildsOneTemplatePerLevelFile) {
    // The list is read a second time as plain JSON, so the expected number of levels does not
    // depend on the class being tested.
    const nlohmann::json list =
        engine::ParseJson(engine::Resources::ReadText("_Configuration/Levels.json"), "Levels.json");
    engine::Scene scene;
    game::LevelsConfiguration* levels = game::LevelsConfiguration::instance();
    ASSERT_NE(levels, nullptr);
    ASSERT_EQ(levels->AllLevels.size(), list["AllLevels"].size());
    ASSERT_FALSE(levels->AllLevels.empty());
    // The entries exist from loading on but are empty until Level is asked for them.
    EXPECT_FALSE(levels->AllLevels[0]) << "built before it was played";
    for (size_t i = 0; i < levels->AllLevels.size(); ++i) {
        engine::GameObject* level = levels->Level(scene, i);
        ASSERT_TRUE(level);
        EXPECT_TRUE(level->isTemplate());
        EXPECT_EQ(level->scene(), &scene);
        // Asking again must give the same object; a rebuild would leave callers with different
        // templates for one level.
        EXPECT_EQ(levels->Level(scene, i), level);
        EXPECT_EQ(levels->AllLevels[i].get(), level);
    }
    // The index one past the end gives null and does not throw.
    EXPECT_EQ(levels->Level(scene, levels->AllLevels.size()), nullptr);
    // Templates do not count as live objects, even with every level built.
    EXPECT_EQ(scene.objectCount(), 0u);
}
