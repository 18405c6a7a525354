#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

/// On the win panel: fills its texts before it shows, lights the stars won, and starts the next
/// level. A tap on Next while the card is still fading in (or input is locked) is kept and
/// carried out as soon as the button takes presses.
class GUIWinController final : public engine::Behaviour<GUIWinController> {
public:
    /// "Level " and the number of the level just won, counted from 1.
    engine::Ref<engine::Text> LevelText;
    /// The figure after " out of " in the star line.
    int maxBallAmount = 0;
    /// The star line written by GiveStars.
    engine::Ref<engine::Text> textMesh;
    /// "Balls trapped: " and the closed area's capacity.
    engine::Ref<engine::Text> ballsText;
    /// Star pictures; entries 0, 1 and 2 are used.
    std::vector<engine::Ref<engine::Image>> starsImages;
    /// The level's title, and the swipes of the win against the par.
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> parText;
    /// The button that starts the next level.
    engine::Ref<engine::Button> nextButton;

    /// Bound to the win panel's PreShowEvent.
    void UI_OnPreShowEvent();
    void UI_OnGreatClick();
    void TurnOffImages();
    /// Shows star number starsAmount (1 to the number of images) and writes the star line.
    void GiveStars(int ballsCollected, int starsAmount);

    /// A tap on Next is waiting for the button to take it.
    bool nextQueued() const { return queued_; }

    void Update() override;
    void RemapReferences(const engine::ObjectRemap& remap) override;

private:
    void ShowStars();
    bool pressedEarly_ = false;
    bool queued_ = false;
};

}  // namespace game
