#pragma once

#include "engine/core/GameObject.h"

namespace game {

/// The object templates of the game, built once per scene: the tower brick, the wall brick, the
/// ball, the character and the effects.
struct Templates {
    engine::Ref<engine::GameObject> towerBrick;
    engine::Ref<engine::GameObject> wallBrick;
    engine::Ref<engine::GameObject> ball;
    engine::Ref<engine::GameObject> layEffect;
    engine::Ref<engine::GameObject> hitEffect;
    engine::Ref<engine::GameObject> fountain;
    /// What the player sees of the character once its tower gives way.
    engine::Ref<engine::GameObject> fallingFigure;

    /// The templates of `scene`, built on first use.
    static const Templates& Get(engine::Scene& scene);
    /// Builds the character (tag "Player") under `parent` in a level template.
    static engine::GameObject* BuildCharacter(engine::Scene& scene, engine::Transform* parent,
                                              int bricks);
    /// A wall piece as the level designer lays it (under the wall container of a level template).
    static engine::GameObject* BuildWallPiece(engine::Scene& scene, engine::Transform* parent);
};

}  // namespace game
