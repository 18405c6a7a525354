/*
 * Builds the surroundings a game manager test runs in and undoes them afterwards. The data path,
 * the asset root and the installed analytics are set through static calls and shared by the whole
 * program, so the old value is stored on construction and put back on destruction; objects that
 * change the same one must end in the reverse order of their making, as locals do. A test builds
 * the scene, prepares its files, creates the manager, then compares the collected reports with
 * expected ones built by the two free functions.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Scene.h"
#include "engine/io/Application.h"
#include "engine/io/Resources.h"
#include "game/analytics/PublisherAnalytics.h"
#include "game/core/GameManager.h"
#include "game/core/LevelsConfiguration.h"
#include "game/core/ObjectNames.h"
#include "game/core/Tags.h"
#include "game/movement/FollowGO.h"

namespace game_test {

/// A fresh, empty data folder for the life of the object; the previous folder comes back after.
class TempDataFolder {
public:
    // Folders nest like a stack: a second one made while the first lives stores the first one's
    // path and restores it at its end.
    TempDataFolder() : previous_(engine::Application::persistentDataPath()) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "brickloop-flow-XXXXXX").string();
        // mkdtemp creates the folder and overwrites the six X in place, so pattern holds the real
        // path only after this call. On failure the test program stops before the data path is
        // changed.
        if (!mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
        engine::Application::SetPersistentDataPath(path_);
    }
    ~TempDataFolder() {
        engine::Application::SetPersistentDataPath(previous_);
        // With an error_code a failed removal is not thrown; an exception leaving a destructor
        // would end the program.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would restore the path and remove the folder a second time.
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string previous_;
    std::string path_;
};

/// An asset folder of the test's own, with an empty "_Configuration"; the game's comes back after.
class TempAssetRoot {
public:
    TempAssetRoot() : previous_(engine::Resources::root()) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "brickloop-assets-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
        // write() opens files in here, and an ofstream does not create missing folders.
        std::filesystem::create_directories(path_ + "/_Configuration");
        engine::Resources::SetRoot(path_);
    }
    ~TempAssetRoot() {
        engine::Resources::SetRoot(previous_);
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    void write(const std::string& name, const std::string& text) const {
        // The temporary stream closes at the end of this statement, so a read that follows sees
        // the whole text; an earlier file of the same name is replaced.
        std::ofstream(path_ + "/_Configuration/" + name, std::ios::trunc) << text;
    }

private:
    std::string previous_;
    std::string path_;
};

/// Collects the publisher reports while it is installed.
class RecordingAnalytics final : public game::PublisherAnalytics {
public:
    struct Report {
        std::string kind;  // "started" or "finished"
        bool completed = false;
        float score = 0.0f;
        std::string level;
        // Compares all four fields, the score as an exact float without tolerance.
        bool operator==(const Report&) const = default;
    };
    // The vector is borrowed, so it must outlive this object.
    explicit RecordingAnalytics(std::vector<Report>* out) : out_(out) {}
    void LevelStarted(const std::string& level) override {
        out_->push_back({"started", false, 0.0f, level});
    }
    void LevelFinished(bool completed, float score, const std::string& level) override {
        out_->push_back({"finished", completed, score, level});
    }

private:
    std::vector<Report>* out_;
};

// Uses the same fixed false and 0.0f that LevelStarted() records, so both compare equal for the
// same level.
inline RecordingAnalytics::Report Started(const std::string& level) {
    return {"started", false, 0.0f, level};
}
inline RecordingAnalytics::Report Finished(bool completed, float score, const std::string& level) {
    return {"finished", completed, score, level};
}

/// A scene holding what the game manager works with: a main camera with its camera-follow
/// component and a virtual camera, and `levelCount` small level templates ("Level 0", ...), each
/// with a character tagged "Player". The data folder starts empty and the publisher reports are
/// recorded.
class ManagerTestScene {
public:
    explicit ManagerTestScene(int levelCount = 3) {
        previousAnalytics_ =
            game::PublisherAnalytics::Install(std::make_unique<RecordingAnalytics>(&reports));
        engine::GameObject* camera = scene.CreateGameObject("Main Camera");
        camera->tag = game::Tags::MAIN_CAMERA;
        camera->AddComponent<engine::Camera>();
        follow = camera->AddComponent<game::FollowGO>();
        engine::GameObject* vcamObject = scene.CreateGameObject(game::ObjectNames::CAMERA_RIG);
        vcam = vcamObject->AddComponent<engine::VirtualCamera>();
        follow->skyrigCamera = engine::Ref<engine::VirtualCamera>(vcam);

        auto levels = std::make_unique<game::LevelsConfiguration>();
        // The default count of 3 gives "Level 0" to "Level 2"; a count of 0 installs an empty
        // list.
        for (int i = 0; i < levelCount; ++i) {
            engine::GameObject* level = scene.CreateTemplate("Level " + std::to_string(i));
            engine::GameObject* character = scene.CreateTemplate("Character", &level->transform());
            character->tag = game::Tags::PLAYER;
            levels->AllLevels.emplace_back(level);
        }
        game::LevelsConfiguration::SetInstance(std::move(levels));
    }
    // This body runs before the members are destroyed, so the recorder is uninstalled while the
    // vector it points to still exists.
    ~ManagerTestScene() { game::PublisherAnalytics::Install(std::move(previousAnalytics_)); }
    ManagerTestScene(const ManagerTestScene&) = delete;
    ManagerTestScene& operator=(const ManagerTestScene&) = delete;

    // AddComponent runs Awake before it returns, so whatever the manager should find at its start
    // must be in place before this call.
    game::GameManager* CreateManager() {
        return scene.CreateGameObject("GameManager")->AddComponent<game::GameManager>();
    }

    /// Root objects named like a level template, i.e. live level instances.
    std::vector<std::string> liveLevels() const {
        std::vector<std::string> names;
        for (engine::GameObject* root : scene.roots())
            if (root->name.rfind("Level ", 0) == 0) names.push_back(root->name);
        return names;
    }

    // Declared before the scene, so it is built first and destroyed after it: the scene lives
    // entirely within the temporary data folder.
    TempDataFolder data;
    std::vector<RecordingAnalytics::Report> reports;
    engine::Scene scene;
    game::FollowGO* follow = nullptr;
    engine::VirtualCamera* vcam = nullptr;

private:
    std::unique_ptr<game::PublisherAnalytics> previousAnalytics_;
};

}  // namespace game_test
