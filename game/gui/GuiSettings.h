#pragma once

#include "game/core/GUIConfiguration.h"

namespace game {

/// The GUI configuration asset, or its class defaults when the resources hold none: a missing
/// asset must not take the whole GUI down with a null dereference.
inline const GUIConfiguration& GuiSettings(engine::Scene& scene) {
    if (const GUIConfiguration* c = GUIConfiguration::instance(scene)) return *c;
    static const GUIConfiguration defaults;
    return defaults;
}

}  // namespace game
