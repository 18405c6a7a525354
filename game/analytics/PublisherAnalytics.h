#pragma once

#include <memory>
#include <string>

namespace game {

/// The client of the publisher's analytics service: the two reports the game makes about its
/// levels. Nothing it does reaches the game; a failure inside it is its own business.
class PublisherAnalytics {
public:
    virtual ~PublisherAnalytics() = default;

    /// A level was created; `level` is the saved level number in decimal (from 0).
    virtual void LevelStarted(const std::string& level) = 0;
    /// A level was won (true, 1.0) or lost (false, 0.0).
    virtual void LevelFinished(bool completed, float score, const std::string& level) = 0;

    /// The client in use: the local one unless another was installed.
    static PublisherAnalytics& Get();
    /// Installs `client` and returns the previous one; nullptr restores the local client.
    static std::unique_ptr<PublisherAnalytics> Install(std::unique_ptr<PublisherAnalytics> client);
};

}  // namespace game
