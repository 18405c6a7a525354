#pragma once

#include <functional>
#include <string>

#include "game/core/ConfigurationAsset.h"

namespace engine {
class Component;
}

namespace game {

/// Tuning values of the GUI.
class GUIConfiguration final : public ConfigurationAsset<GUIConfiguration> {
public:
    float winPanelDelay = 1.5f;
    float winPanelWithExplosivesDelay = 1.5f;
    /// Whether the GUI is drawn (its canvas group's alpha 1 or 0).
    bool GuiVisible = true;
    bool DebugGuiVisible = false;
    std::string privacyPolicyURL = "https://brickloop.example/home/privacy-policy/";
    /// Whether the device's back key closes panels.
    bool physicalBackButtonEnable = true;
    /// Seconds of a screen's fade-in; also the real-time delay before a shown panel takes input.
    float showScreenTime = 0.7f;
    float hideScreenTime = 0.7f;
    float showPopupTime = 0.7f;
    /// Seconds of a pop-up's fade-out, a panel's visibility change and the closing fade.
    float hidePopusTime = 0.7f;

    /// Tells the GUI manager to apply GuiVisible again.
    void OnGuiVisibleValueChanged();

    /// The GUI manager registers how it applies GuiVisible while it lives; the call is made only
    /// while `owner` exists. A new registration replaces the old one.
    static void SetGuiVisibilityHandler(engine::Component* owner, std::function<void()> handler);

protected:
    void Read(const nlohmann::json& data, const std::string& file) override;
};

}  // namespace game
