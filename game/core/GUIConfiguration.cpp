/*
 * Fills the GUI's tuning values from JSON and passes on requests to apply the GUI's visibility.
 * The handler sits in one slot outside the configuration object, so it stays registered when
 * another asset takes over.
 */
#include "game/core/GUIConfiguration.h"

#include "engine/core/Component.h"
#include "engine/io/Log.h"

namespace game {

namespace {
// The owner is held as a Ref, which tests false once the component is gone.
struct VisibilityHandler {
    engine::Ref<engine::Component> owner;
    std::function<void()> apply;
};
VisibilityHandler& visibilityHandler() {
    static VisibilityHandler handler;
    return handler;
}
}  // namespace

// Delays and fades in seconds: long enough for any taste, short enough never to hold the game up.
void GUIConfiguration::Read(const nlohmann::json& data, const std::string& file) {
    // The two numbers are the limits of the value, here 0 to 10 seconds.
    ReadField(data, file, "winPanelDelay", winPanelDelay, 0.0, 10.0);
    ReadField(data, file, "winPanelWithExplosivesDelay", winPanelWithExplosivesDelay, 0.0, 10.0);
    ReadField(data, file, "GuiVisible", GuiVisible);
    ReadField(data, file, "DebugGuiVisible", DebugGuiVisible);
    ReadField(data, file, "privacyPolicyURL", privacyPolicyURL);
    ReadField(data, file, "physicalBackButtonEnable", physicalBackButtonEnable);
    ReadField(data, file, "showScreenTime", showScreenTime, 0.0, 5.0);
    ReadField(data, file, "hideScreenTime", hideScreenTime, 0.0, 5.0);
    ReadField(data, file, "showPopupTime", showPopupTime, 0.0, 5.0);
    ReadField(data, file, "hidePopusTime", hidePopusTime, 0.0, 5.0);
}

void GUIConfiguration::OnGuiVisibleValueChanged() {
    engine::Log::Info("OnGuiVisibleValueChanged");
    VisibilityHandler& h = visibilityHandler();
    // The owner is tested first, as the function may use it; with no owner or an empty function
    // nothing happens.
    if (h.owner && h.apply) h.apply();
}

void GUIConfiguration::SetGuiVisibilityHandler(engine::Component* owner,
                                               std::function<void()> handler) {
    visibilityHandler() = {engine::Ref<engine::Component>(owner), std::move(handler)};
}

}  // namespace game
