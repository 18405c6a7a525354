/*
 * Checks what the game reports about its levels and how the classes that take the reports behave.
 * The first tests drive a game manager and compare the reports gathered by the test scene; the
 * next write real files in a temporary data folder, covering the format, the size limit and failed
 * writes. The rest deal with the analytics and Facebook components, where one instance is kept per
 * scene and static instance() finds it. Log output is captured in several tests, because a logged
 * line, or its absence, is part of the expected behaviour.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Scene.h"
#include "engine/io/Log.h"
#include "engine/io/Trace.h"
#include "game/analytics/FacebookManager.h"
#include "game/analytics/GameAnalyticsManager.h"
#include "game/analytics/LocalPublisherAnalytics.h"
#include "game/core/GameManager.h"
#include "game/core/ManagerTestScene.h"
#include "support/Frames.h"

using game_test::Finished;
using game_test::ManagerTestScene;
using game_test::Started;
using testing_support::StepFrames;

namespace {
// Binary mode keeps line ends as they are, so the result can be compared byte for byte. A file
// that cannot be opened gives an empty string.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
}  // namespace

TEST(PublisherReports, FirstLevelWonStartsWithZeroAndFinishesWithOne) {
    ManagerTestScene t;
    game::GameManager* manager = t.CreateManager();
    StepFrames(t.scene, 1);
    manager->StartLevel();
    StepFrames(t.scene, 3);
    manager->OnLevelWin();
    // The level string moves on before the win is reported, so the same level starts as "0" and
    // finishes as "1".
    EXPECT_EQ(t.reports, (std::vector{Started("0"), Finished(true, 1.0f, "1")}));
}

TEST(PublisherReports, FirstLevelLostReportsZeroTwiceAndTheRestartStartsZeroAgain) {
    ManagerTestScene t;
    game::GameManager* manager = t.CreateManager();
    StepFrames(t.scene, 1);
    manager->StartLevel();
    StepFrames(t.scene, 3);
    manager->OnLevelLose();
    manager->StartLevel();
    StepFrames(t.scene, 3);
    // A loss does not advance the level string, so the finish and the restart both carry "0",
    // unlike after a win.
    EXPECT_EQ(t.reports, (std::vector{Started("0"), Finished(false, 0.0f, "0"), Started("0")}));
}

TEST(LocalPublisherAnalytics, AppendsJsonLinesToTheDataFolderAndTheTrace) {
    // The temporary folder comes first, since the report file is expected inside it.
    game_test::TempDataFolder data;
    engine::Scene scene;
    std::ostringstream trace;
    engine::Trace::Attach(&trace);
    game::LocalPublisherAnalytics local;
    local.LevelStarted("0");
    local.LevelFinished(true, 1.0f, "1");
    local.LevelFinished(false, 0.0f, "1");
    // The trace is reached through static calls and was given a pointer to a local stream, so it
    // is closed before that stream is read and goes out of scope.
    engine::Trace::Close();
    EXPECT_EQ(game::LocalPublisherAnalytics::FilePath(), data.file("analytics.jsonl"));
    // The text is compared exactly, so key order, the decimal in 1.0 and the newline after each
    // record all count.
    EXPECT_EQ(readFile(data.file("analytics.jsonl")),
              "{\"report\":\"levelStarted\",\"level\":\"0\"}\n"
              "{\"report\":\"levelFinished\",\"completed\":true,\"score\":1.0,\"level\":\"1\"}\n"
              "{\"report\":\"levelFinished\",\"completed\":false,\"score\":0.0,\"level\":\"1\"}\n");
    std::istringstream lines(trace.str());
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        // Parsing throws on a line that is not valid JSON, which fails the test. Three reports
        // must give three lines, each marked as analytics.
        const auto j = nlohmann::json::parse(line);
        EXPECT_EQ(j["event"], "analytics");
        ++count;
    }
    EXPECT_EQ(count, 3);
    EXPECT_NE(trace.str().find("\"completed\":true"), std::string::npos);
}

// The reports never fill the disk: at its size the file moves aside, replacing the one there
// before, and a new one starts. When it cannot move, it takes no more.
TEST(LocalPublisherAnalytics, TheFileIsMovedAsideAtItsSizeAndNeverGrowsPastIt) {
    game_test::TempDataFolder data;
    engine::Scene scene;
    const std::string path = game::LocalPublisherAnalytics::FilePath();
    // Ten bytes of room are left and the report line takes 38, so it cannot fit and the file has
    // to move before the write.
    const std::string full(game::LocalPublisherAnalytics::kMaxFileBytes - 10, 'x');
    // The temporary stream is closed at the end of this statement, so the bytes are on file before
    // the first report.
    std::ofstream(path, std::ios::binary) << full;
    game::LocalPublisherAnalytics local;
    local.LevelStarted("7");
    const std::string line = "{\"report\":\"levelStarted\",\"level\":\"7\"}\n";
    EXPECT_EQ(readFile(path), line);
    // The old content is moved whole, with no part of the new line at its end.
    EXPECT_EQ(readFile(path + ".1"), full);
    // One byte shorter than before, so the moved file can be told from the earlier one and the
    // next check proves that it was replaced. Eleven free bytes are still too few for a line.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << full.substr(1);
    local.LevelStarted("8");
    EXPECT_EQ(readFile(path + ".1"), full.substr(1));
    EXPECT_EQ(readFile(path), "{\"report\":\"levelStarted\",\"level\":\"8\"}\n");

    std::filesystem::remove(path + ".1");
    // A directory with something in it cannot be replaced by a rename or deleted by a plain
    // remove, so the move is bound to fail.
    std::filesystem::create_directories(path + ".1/in-the-way");
    std::ofstream(path, std::ios::binary | std::ios::trunc) << full;
    engine::LogCapture log;
    local.LevelStarted("9");
    // The report is dropped and the full file stays as it was; the logged error names the path.
    EXPECT_EQ(readFile(path), full);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, path));
}

TEST(LocalPublisherAnalytics, AFileThatCannotBeWrittenIsLoggedAndTheGameGoesOn) {
    game_test::TempDataFolder data;
    std::filesystem::create_directory(data.file("analytics.jsonl"));  // in the file's way
    engine::LogCapture log;
    game::LocalPublisherAnalytics local;
    EXPECT_NO_THROW(local.LevelStarted("3"));
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, data.file("analytics.jsonl")));
}

TEST(GameAnalyticsManager, TheFirstIsTheInstanceASecondRemovesOnlyItsComponent) {
    engine::Scene scene;
    auto* first = scene.CreateGameObject("Analytics")->AddComponent<game::GameAnalyticsManager>();
    // Held through a Ref, so the test can ask later whether the object itself outlived the removal
    // of its spare components.
    const engine::Ref<engine::GameObject> other(scene.CreateGameObject("Other"));
    other->AddComponent<game::GameAnalyticsManager>();
    auto* keep = other->AddComponent<game::FacebookManager>();
    other->AddComponent<game::FacebookManager>();
    // Duplicates are counted only after a frame has run, by which time they must be gone.
    StepFrames(scene, 1);
    EXPECT_EQ(game::GameAnalyticsManager::instance(), first);
    // Each manager class is judged by itself: this object loses its analytics component but keeps
    // the first Facebook one.
    EXPECT_EQ(game::FacebookManager::instance(), keep);
    ASSERT_TRUE(other);
    EXPECT_EQ(other->GetComponents<game::GameAnalyticsManager>().size(), 0u);
    EXPECT_EQ(other->GetComponents<game::FacebookManager>().size(), 1u);
    // Reporting does nothing, and says nothing.
    engine::LogCapture log;
    first->LevelCompleteEvent(3, 2);
    first->StageCompleteEvent(3, "a", "b", true);
    EXPECT_TRUE(log.lines().empty());
}

TEST(GameAnalyticsManager, EachSceneHasItsOwnInstance) {
    {
        engine::Scene scene;
        scene.CreateGameObject("Analytics")->AddComponent<game::GameAnalyticsManager>();
        ASSERT_NE(game::GameAnalyticsManager::instance(), nullptr);
    }
    engine::Scene next;
    // The first scene ended with the block above, and its instance must go with it. A pointer left
    // behind would be non-null here and dangle.
    EXPECT_EQ(game::GameAnalyticsManager::instance(), nullptr);
    auto* mine = next.CreateGameObject("Analytics")->AddComponent<game::GameAnalyticsManager>();
    EXPECT_EQ(game::GameAnalyticsManager::instance(), mine);
}

TEST(FacebookManager, LogLinesAndTheTimeScaleWhileItsScreensCoverTheGame) {
    engine::Scene scene;
    auto* fb = scene.CreateGameObject("Facebook")->AddComponent<game::FacebookManager>();
    engine::LogCapture log;
    fb->TutorialDoneEvent();
    fb->TutorialDoneEvent(4);
    fb->OnInitComplete();
    fb->OnHideVollo(false);
    // False stops the scene's clock and true sets it running again.
    EXPECT_EQ(scene.time().timeScale, 0.0f);
    fb->OnHideVollo(true);
    EXPECT_EQ(scene.time().timeScale, 1.0f);
    std::vector<std::string> texts;
    for (const auto& l : log.lines()) texts.push_back(l.text);
    // Five calls leave four lines, in call order. The number passed to the second call appears in
    // none of them, and both OnHideVollo calls log the same text.
    EXPECT_EQ(texts, (std::vector<std::string>{"FACEBOOK: TutorialDoneEvent", "FACEBOOK: LevelDone",
                                               "FACEBOOK: OnHideVollo", "FACEBOOK: OnHideVollo"}));
}

TEST(FacebookManager, AnInstanceOfAnotherLiveSceneDoesNotBlockThisScenesOwn) {
    engine::Scene outer;
    auto* first = outer.CreateGameObject("Facebook")->AddComponent<game::FacebookManager>();
    EXPECT_EQ(game::FacebookManager::instance(), first);
    // The outer scene stays alive, so its component is still there when the inner scene makes its
    // own.
    engine::Scene inner;
    auto* own = inner.CreateGameObject("Facebook")->AddComponent<game::FacebookManager>();
    // The answer changes as soon as the inner component is added, before any frame runs.
    EXPECT_EQ(game::FacebookManager::instance(), own);
    StepFrames(inner, 1);
    // The check after a frame shows that the component was not removed as a duplicate of the one
    // in the outer scene.
    EXPECT_EQ(own->gameObject()->GetComponent<game::FacebookManager>(), own);
}
