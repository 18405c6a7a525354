/*
 * Keeps the one client that Get hands out, made on first use.
 */
#include "game/analytics/PublisherAnalytics.h"

#include "game/analytics/LocalPublisherAnalytics.h"

namespace game {

namespace {
std::unique_ptr<PublisherAnalytics>& current() {
    static std::unique_ptr<PublisherAnalytics> client = std::make_unique<LocalPublisherAnalytics>();
    return client;
}
}  // namespace

PublisherAnalytics& PublisherAnalytics::Get() {
    return *current();
}

std::unique_ptr<PublisherAnalytics> PublisherAnalytics::Install(
    std::unique_ptr<PublisherAnalytics> client) {
    // Moved out first, so the caller owns the old client; references from an earlier Get last only
    // as long as it does.
    std::unique_ptr<PublisherAnalytics> old = std::move(current());
    current() = client ? std::move(client) : std::make_unique<LocalPublisherAnalytics>();
    return old;
}

}  // namespace game
