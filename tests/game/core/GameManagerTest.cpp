/*
 * Drives GameManager through launch, level start, win, loss, restart, pause and quit, one frame at
 * a time, and checks what the outside can observe. Evidence comes from four places: the decoded
 * save file, the state announcements recorded by StateLog, the start and finish reports gathered
 * in the scene, and the names of the live levels. Order matters: a saved record has to be on disk
 * before CreateManager, which reads it at creation, while the first level appears with the first
 * stepped frame. Launched packs that opening sequence for tests that begin in Menu.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/io/Log.h"
#include "game/core/DateTime.h"
#include "game/core/Encryptor.h"
#include "game/core/GameManager.h"
#include "game/core/ManagerTestScene.h"
#include "game/core/Message.h"
#include "game/core/PlayerProgressHelper.h"
#include "support/Frames.h"

using game::GameManager;
using game::GameState;
using game::PlayerProgressHelper;
using game_test::Finished;
using game_test::ManagerTestScene;
using game_test::Started;
using testing_support::StepFrames;

namespace {

// Binary mode keeps the bytes as they are on disk, so two results can be compared to show that
// nothing was saved in between. A file that cannot be opened gives empty text.
std::string readSaveFile() {
    std::ifstream in(PlayerProgressHelper::SaveFilePath(), std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Reads the file again at each call, so it shows the latest save and not the manager's memory. A
// missing file decodes to empty text, on which the JSON parser throws, and the test fails.
nlohmann::json savedRecord() {
    return nlohmann::json::parse(game::Encryptor::DecryptBase64(readSaveFile()));
}

// The record in the file before the game starts, as a previous run saved it.
void writeSaveFile(const game::PlayerProgress& p) {
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // record is complete on disk before a manager is created. An earlier record is truncated.
    std::ofstream(PlayerProgressHelper::SaveFilePath(), std::ios::binary | std::ios::trunc)
        << game::Encryptor::EncryptBase64(p.ToJson().dump());
}

// The fields other than Level keep the defaults of a fresh record.
void writeSavedLevel(int level) {
    game::PlayerProgress p;
    p.Level = level;
    writeSaveFile(p);
}

// One announcement as a listener saw it. Equality compares all four fields, so an expected list
// also fixes the order and the moment at which the state changed.
struct StateEvent {
    std::string name;
    GameState next, previous;
    // Tells whether the new value was already in place: the announcement before the change still
    // reads the old state, the one after it reads the new.
    GameState readDuringCall;
    bool operator==(const StateEvent&) const = default;
};

// Records both state announcements with what GameState() reads while they are made.
class StateLog {
public:
    // The listeners hold a pointer to this object and are not removed here, so a StateLog must
    // stay at one address and live until the last state write of its scene.
    explicit StateLog(engine::Scene& scene) {
        for (const char* name :
             {game::Message::PreGameStateChange, game::Message::PostGameStateChange})
            scene.messenger().AddListener<GameState, GameState>(
                name,
                std::function<void(GameState, GameState)>([this, name = std::string(name)](
                                                              GameState next, GameState previous) {
                    events.push_back({name, next, previous, GameManager::instance()->GameState()});
                }));
    }
    // Hands over the events and leaves the list empty, so the next call returns just what happened
    // since this one.
    std::vector<StateEvent> take() { return std::exchange(events, {}); }
    std::vector<StateEvent> events;
};

// The pair of announcements one write of the state makes.
std::vector<StateEvent> Write(GameState next, GameState current) {
    // Both announcements carry the same next and previous values. They differ in the state read
    // during the call: current in the first, next in the second.
    return {{"PreGameStateChange", next, current, current},
            {"PostGameStateChange", next, current, next}};
}

std::vector<StateEvent> operator+(std::vector<StateEvent> a, const std::vector<StateEvent>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A scene with a manager past its first frame, in Menu.
struct Launched : ManagerTestScene {
    // Leaves the launch level created and Started("0") already in the reports when the save has
    // Level 0, so the expected report lists of the tests begin with that entry.
    explicit Launched(int levels = 3) : ManagerTestScene(levels) {
        manager = CreateManager();
        StepFrames(scene, 1);
    }
    /// A level start, run until its routine is over (three frames covers both kinds).
    void StartLevelAndSettle() {
        manager->StartLevel();
        StepFrames(scene, 3);
    }
    GameManager* manager = nullptr;
};

}  // namespace

TEST(GameManager, FirstLaunchSavesAFreshRecordThenOpensTheMenuAndCreatesLevelZero) {
    ManagerTestScene t;
    engine::LogCapture log;
    // Listens before the manager exists, so that the very first announcement is caught too.
    StateLog states(t.scene);
    GameManager* manager = t.CreateManager();

    // Created: the record is on disk before any frame and nothing else has happened yet.
    EXPECT_EQ(savedRecord(), game::PlayerProgress{}.ToJson());
    EXPECT_EQ(manager->GameState(), GameState::SplashScreen);
    EXPECT_TRUE(t.reports.empty());
    EXPECT_TRUE(t.liveLevels().empty());
    EXPECT_EQ(t.scene.time().targetFrameRate, 60);
    EXPECT_EQ(GameManager::instance(), manager);

    StepFrames(t.scene, 1);
    EXPECT_EQ(manager->GameState(), GameState::Menu);
    EXPECT_EQ(manager->PreviousGameState(), GameState::Menu);
    // SplashScreen is not announced as the previous state: the state already reads Menu when this
    // single write is announced, hence Menu on both sides.
    EXPECT_EQ(states.take(), Write(GameState::Menu, GameState::Menu));
    // The start report belongs to the creation of the level, not to StartLevel, which has not been
    // called yet.
    EXPECT_EQ(t.reports, (std::vector{Started("0")}));
    ASSERT_EQ(t.liveLevels(), std::vector<std::string>{"Level 0"});
    engine::GameObject* level = manager->currentLevelObject();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->transform().position(), engine::Vector3::zero());
    // The camera follows the new character.
    engine::GameObject* character = level->transform().children().front()->gameObject();
    EXPECT_EQ(t.follow->followGO.get(), character);
    EXPECT_EQ(t.vcam->Follow(), character);
    EXPECT_FALSE(log.contains(engine::LogLevel::Error, ""));
}

TEST(GameManager, EveryWriteOfTheStateAnnouncesTwiceEvenWithoutAChange) {
    Launched t;
    StateLog states(t.scene);
    t.manager->OnPostGameplay();
    t.manager->OnPostGameplay();
    EXPECT_EQ(states.take(), Write(GameState::PostGameplay, GameState::Menu) +
                                 Write(GameState::PostGameplay, GameState::PostGameplay));
    // The previous state is the one before the latest write, not the last different one: after the
    // second write Menu is forgotten.
    EXPECT_EQ(t.manager->PreviousGameState(), GameState::PostGameplay);
}

// The first start plays the level made at launch; a later one destroys the old level at the end
// of a frame and makes the new one at the end of the next, so the two never exist together.
TEST(GameManager, FirstStartKeepsTheLaunchLevelLaterStartsRecreateItOneFrameApart) {
    Launched t;
    StateLog states(t.scene);
    // A Ref tests false once its object is destroyed, so it can still be asked after the level is
    // gone, where a raw pointer would dangle.
    const engine::Ref<engine::GameObject> launchLevel(t.manager->currentLevelObject());

    t.manager->StartLevel();
    EXPECT_EQ(t.manager->GameState(), GameState::PreGameplay);
    StepFrames(t.scene, 1);
    EXPECT_EQ(t.manager->GameState(), GameState::Gameplay);
    // A start writes Gameplay twice, and the second write is announced with Gameplay as its own
    // previous state.
    EXPECT_EQ(states.take(), Write(GameState::PreGameplay, GameState::Menu) +
                                 Write(GameState::Gameplay, GameState::PreGameplay) +
                                 Write(GameState::Gameplay, GameState::Gameplay));
    EXPECT_TRUE(launchLevel);
    // The count goes up when a level starts, not when it is won.
    EXPECT_EQ(t.manager->Progress.globalLevelDoneCount, 1);
    StepFrames(t.scene, 3);
    EXPECT_TRUE(states.take().empty());
    EXPECT_EQ(t.reports, (std::vector{Started("0")}));

    t.manager->OnLevelWin();
    // Drops the announcements of the win, so that the list checked below holds the second start
    // alone.
    states.take();
    t.manager->StartLevel();
    EXPECT_EQ(t.liveLevels(), std::vector<std::string>{"Level 0"});
    StepFrames(t.scene, 1);  // Gameplay; the old level goes at the end of this frame
    EXPECT_FALSE(launchLevel);
    EXPECT_TRUE(t.liveLevels().empty());
    StepFrames(t.scene, 1);  // the next level is made at the end of this frame
    EXPECT_EQ(t.liveLevels(), std::vector<std::string>{"Level 1"});
    EXPECT_EQ(t.reports.back(), Started("1"));
    // Still 1 with the new level in place; the count follows in the next frame.
    EXPECT_EQ(t.manager->Progress.globalLevelDoneCount, 1);
    StepFrames(t.scene, 1);
    EXPECT_EQ(states.take(), Write(GameState::PreGameplay, GameState::GameOverWin) +
                                 Write(GameState::Gameplay, GameState::PreGameplay) +
                                 Write(GameState::Gameplay, GameState::Gameplay));
    EXPECT_EQ(t.manager->Progress.globalLevelDoneCount, 2);
    // Counted in memory; the file has the count of the win's save until the next one.
    EXPECT_EQ(savedRecord()["globalLevelDoneCount"], 1);
}

TEST(GameManager, WinAdvancesLevelOncePerLoadedLevelSavesAndReports) {
    Launched t;
    t.StartLevelAndSettle();
    engine::LogCapture log;
    StateLog states(t.scene);
    t.manager->OnLevelWin();
    EXPECT_EQ(t.manager->GameState(), GameState::GameOverWin);
    EXPECT_EQ(states.take(), Write(GameState::PostGameplay, GameState::Gameplay) +
                                 Write(GameState::GameOverWin, GameState::PostGameplay));
    EXPECT_EQ(t.manager->Progress.Level, 1);
    EXPECT_EQ(savedRecord()["Level"], 1);
    EXPECT_EQ(savedRecord()["globalLevelDoneCount"], 1);

    // A second win with the same level loaded leaves Level at 1, yet it is logged and reported
    // again: two log lines and two Finished entries.
    t.manager->OnLevelWin();
    EXPECT_EQ(t.manager->Progress.Level, 1);
    EXPECT_EQ(savedRecord()["Level"], 1);
    EXPECT_EQ(log.count("OnGameFinished: true, 1  1"), 2);
    // Level advances before the report is made, so winning level 0 is reported as "1". A loss
    // leaves Level alone and reports "0".
    EXPECT_EQ(t.reports,
              (std::vector{Started("0"), Finished(true, 1.0f, "1"), Finished(true, 1.0f, "1")}));
    // A loss after the win is ignored.
    t.manager->OnLevelLose();
    EXPECT_EQ(t.manager->GameState(), GameState::GameOverWin);
    EXPECT_EQ(t.reports.size(), 3u);
}

TEST(GameManager, LossActsOnlyInGameplayAndIsNotSaved) {
    Launched t;
    engine::LogCapture log;
    const std::string savedAtLaunch = readSaveFile();
    t.manager->OnLevelLose();  // in Menu
    EXPECT_EQ(t.manager->GameState(), GameState::Menu);
    EXPECT_EQ(t.reports, (std::vector{Started("0")}));
    EXPECT_FALSE(log.contains("OnGameFinished"));

    t.StartLevelAndSettle();
    StateLog states(t.scene);
    t.manager->OnLevelLose();
    t.manager->OnLevelLose();  // a second lose trigger
    EXPECT_EQ(t.manager->GameState(), GameState::GameOverLose);
    EXPECT_EQ(states.take(), Write(GameState::PostGameplay, GameState::Gameplay) +
                                 Write(GameState::GameOverLose, GameState::PostGameplay));
    EXPECT_EQ(log.count("OnGameFinished: false, 0  0"), 1);
    EXPECT_EQ(t.reports, (std::vector{Started("0"), Finished(false, 0.0f, "0")}));
    // The start raised globalLevelDoneCount in memory, but a loss does not write it, so the file
    // is still byte for byte the one from launch.
    EXPECT_EQ(readSaveFile(), savedAtLaunch);

    // Restarting replays the same level.
    t.manager->RestartLevel();
    // The launch level has been played, so a restart takes the longer path: the old level goes in
    // one frame and its replacement comes in the next.
    StepFrames(t.scene, 3);
    EXPECT_EQ(t.liveLevels(), std::vector<std::string>{"Level 0"});
    EXPECT_EQ(t.reports.back(), Started("0"));
    EXPECT_EQ(t.manager->GameState(), GameState::Gameplay);
    EXPECT_EQ(readSaveFile(), savedAtLaunch);
}

TEST(GameManager, PauseAndQuitSaveTheQuitTimeResumeSavesNothing) {
    // The clock is static and outlives the test. Declared first, this is destroyed last, after the
    // scene, and it also runs when the test ends early.
    struct ClockPin {
        ~ClockPin() { game::DateTime::SetClock({}); }
    } restoreClock;
    game::DateTime now = game::DateTime::FromCivil(2026, 12, 18, 9, 40);
    // Captures now by reference, so assigning to now moves the game's clock without setting it
    // again.
    game::DateTime::SetClock([&] { return now; });
    Launched t;
    t.StartLevelAndSettle();

    t.scene.NotifyApplicationPause(true);
    // The quit time counts minutes: 09:40 is 1065553060, and the 30 seconds added for the quit
    // below make it 1065553060.5.
    EXPECT_EQ(savedRecord()["appQuitTime"].get<double>(), 1065553060.0);
    EXPECT_EQ(savedRecord()["globalLevelDoneCount"], 1);
    const std::string paused = readSaveFile();

    now = game::DateTime::FromCivil(2026, 12, 18, 9, 45);
    t.scene.NotifyApplicationPause(false);
    // Had the resume stored the time, 09:45 would have put 1065553065 in the file.
    EXPECT_EQ(readSaveFile(), paused);
    EXPECT_EQ(t.manager->Progress.appQuitTime, 1065553060.0);

    now = game::DateTime::FromCivil(2026, 12, 18, 9, 40, 30);
    t.scene.NotifyApplicationQuit();
    EXPECT_EQ(savedRecord()["appQuitTime"].get<double>(), 1065553060.5);
}

TEST(GameManager, ReadsTheSavedRecordAndRebuildsTheQuitDate) {
    ManagerTestScene t;
    game::PlayerProgress p;
    p.Level = 2;
    p.coins = 5;
    // This is 30.5 minutes after 1065553060, which stands for 09:40, so the rebuilt date has to
    // read 10:10:30.
    p.appQuitTime = 1065553090.5;
    writeSaveFile(p);
    GameManager* manager = t.CreateManager();
    EXPECT_EQ(manager->Progress.Level, 2);
    EXPECT_EQ(manager->Progress.coins, 5);
    EXPECT_EQ(manager->Progress.appQuitDateTime.ToString(), "2026-12-18 10:10:30.000");
}

// Columns: saved Level, level template created (of three), report text.
TEST(GameManager, LevelIndexIsLevelModuloTheLevelCount) {
    struct Case {
        int level;
        const char* created;
        const char* reported;
    };
    // With three templates, 7 gives 7 % 3 = 1 and the largest int gives 1 as well. The report
    // keeps the full Level, not the index.
    const Case cases[] = {
        {0, "Level 0", "0"},
        {2, "Level 2", "2"},
        {3, "Level 0", "3"},
        {7, "Level 1", "7"},
        {2147483647, "Level 1", "2147483647"},
    };
    for (const Case& c : cases) {
        ManagerTestScene t(3);
        writeSavedLevel(c.level);
        t.CreateManager();
        StepFrames(t.scene, 1);
        EXPECT_EQ(t.liveLevels(), std::vector<std::string>{c.created}) << c.level;
        EXPECT_EQ(t.reports, (std::vector{Started(c.reported)}));
    }
}

TEST(GameManager, WinningTheLastLevelWrapsToTheFirstTemplate) {
    Launched t(2);
    // Set after launch, so the first start still plays the level made for Level 0. The win makes
    // Level 2, and 2 % 2 = 0 selects the first template again.
    t.manager->Progress.Level = 1;
    t.StartLevelAndSettle();
    t.manager->OnLevelWin();
    EXPECT_EQ(savedRecord()["Level"], 2);
    t.StartLevelAndSettle();
    EXPECT_EQ(t.liveLevels(), std::vector<std::string>{"Level 0"});
    EXPECT_EQ(t.reports.back(), Started("2"));
}

TEST(GameManager, AGameWithoutLevelsIsRefusedAtStart) {
    {
        ManagerTestScene t(0);
        t.CreateManager();
        try {
            // Creation passes without levels; the error comes with the first frame, when a level
            // is to be made.
            StepFrames(t.scene, 1);
            FAIL() << "no error";
        } catch (const engine::ContentError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "LevelsConfiguration: \"AllLevels\" lists no level; the game needs one");
        }
    }
    {
        ManagerTestScene t(1);
        // The list now has two entries, the second one null. Saved Level 1 gives 1 % 2 = 1 and so
        // picks the null entry.
        game::LevelsConfiguration::instance()->AllLevels.emplace_back(nullptr);
        writeSavedLevel(1);
        t.CreateManager();
        try {
            StepFrames(t.scene, 1);
            FAIL() << "no error";
        } catch (const engine::ContentError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "LevelsConfiguration: \"AllLevels\" entry 1 holds no level template");
        }
    }
}

TEST(GameManager, ASecondManagerRemovesItselfWithoutTouchingTheGame) {
    Launched t;
    const engine::Ref<engine::GameObject> second(t.scene.CreateGameObject("Second"));
    second->AddComponent<GameManager>();
    StepFrames(t.scene, 2);
    EXPECT_FALSE(second);
    EXPECT_EQ(t.liveLevels(), std::vector<std::string>{"Level 0"});
    EXPECT_EQ(t.reports, (std::vector{Started("0")}));
    EXPECT_EQ(GameManager::instance(), t.manager);
}

TEST(GameManager, GoToMenuWaitsOneFrameAndKeepsTheLevel) {
    Launched t;
    t.StartLevelAndSettle();
    const engine::Ref<engine::GameObject> level(t.manager->currentLevelObject());
    t.manager->GoToMenu();
    // The call itself changes nothing yet; Menu is set during the next frame.
    EXPECT_EQ(t.manager->GameState(), GameState::Gameplay);
    StepFrames(t.scene, 1);
    EXPECT_EQ(t.manager->GameState(), GameState::Menu);
    EXPECT_TRUE(level);
}

// Every reader of the configuration assumes it exists: without it the game stops at once.
TEST(GameManager, AGameWithoutItsConfigurationAssetsIsRefusedAtCreation) {
    game_test::TempAssetRoot assets;
    ManagerTestScene t;
    try {
        // Unlike an empty level list, a missing configuration is reported by the creation itself,
        // with no frame stepped.
        t.CreateManager();
        FAIL() << "no error";
    } catch (const engine::ContentError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "_Configuration: no asset of type GameplayConfiguration (a JSON file with "
                  "\"type\": \"GameplayConfiguration\")");
    }
}

TEST(GameManager, ReadingTheInstanceWithoutAManagerCreatesOne) {
    ManagerTestScene t;
    // Reading the instance has a side effect: with no manager present it makes a game object with
    // one, which then launches like a regular manager on the next frame.
    GameManager* manager = GameManager::instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->gameObject()->name, "GameManager_EMERGENCY_SINGLETON");
    EXPECT_EQ(GameManager::instance(), manager);
    StepFrames(t.scene, 1);
    EXPECT_EQ(t.liveLevels(), std::vector<std::string>{"Level 0"});
}
