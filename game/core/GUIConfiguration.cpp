#include "game/core/GUIConfiguration.h"

#include "engine/core/Component.h"
#include "engine/io/Log.h"

namespace game {

namespace {
struct VisibilityHandler {
    engine::Ref<engine::Component> owner;
    std::function<void()> apply;
};
VisibilityHandler& visibilityHandler() {
    static VisibilityHandler handler;
    return handler;
}
}  // namespace

void GUIConfiguration::Read(const nlohmann::json& data, const std::string& file) {
    ReadField(data, file, "winPanelDelay", winPanelDelay);
    ReadField(data, file, "winPanelWithExplosivesDelay", winPanelWithExplosivesDelay);
    ReadField(data, file, "GuiVisible", GuiVisible);
    ReadField(data, file, "DebugGuiVisible", DebugGuiVisible);
    ReadField(data, file, "privacyPolicyURL", privacyPolicyURL);
    ReadField(data, file, "physicalBackButtonEnable", physicalBackButtonEnable);
    ReadField(data, file, "showScreenTime", showScreenTime);
    ReadField(data, file, "hideScreenTime", hideScreenTime);
    ReadField(data, file, "showPopupTime", showPopupTime);
    ReadField(data, file, "hidePopusTime", hidePopusTime);
}

void GUIConfiguration::OnGuiVisibleValueChanged() {
    engine::Log::Info("OnGuiVisibleValueChanged");
    VisibilityHandler& h = visibilityHandler();
    if (h.owner && h.apply) h.apply();
}

void GUIConfiguration::SetGuiVisibilityHandler(engine::Component* owner,
                                               std::function<void()> handler) {
    visibilityHandler() = {engine::Ref<engine::Component>(owner), std::move(handler)};
}

}  // namespace game
