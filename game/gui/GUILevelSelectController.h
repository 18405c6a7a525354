#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

/// On the level select screen: the levels a page at a time, each with its number, title and the
/// best stars won. Every level reached so far can be played again; the next one is marked, later
/// ones are locked. Works for any number of levels.
class GUILevelSelectController final : public engine::Behaviour<GUILevelSelectController> {
public:
    static constexpr int kRowsPerPage = 8;

    /// One row of a page; its button is named "Level<N>Button" after the level it shows.
    struct Row {
        engine::Ref<engine::Button> button;
        engine::Ref<engine::Image> face;
        engine::Ref<engine::Image> badge;
        engine::Ref<engine::Text> number;
        engine::Ref<engine::Text> title;
        /// Three stars, lit for the best stars won.
        std::vector<engine::Ref<engine::Image>> stars;
        engine::Ref<engine::GameObject> starsGroup;
        engine::Ref<engine::GameObject> lockIcon;
        engine::Ref<engine::GameObject> playIcon;
    };
    std::vector<Row> rows;
    /// "2 / 4", and the buttons to the page before and after.
    engine::Ref<engine::Text> pageText;
    engine::Ref<engine::Button> previousPage;
    engine::Ref<engine::Button> nextPage;

    /// Bound to the panel's PreShowEvent: the page of the level the menu would play.
    void UI_OnPreShowEvent();
    /// One page on (1) or back (-1).
    void UI_OnPageClick(int step);
    /// Plays the level of that row, when it has been reached.
    void UI_OnLevelClick(int row);

    int page() const { return page_; }
    int pages() const;

    void RemapReferences(const engine::ObjectRemap& remap) override;

private:
    void Fill();
    int levels() const;
    int page_ = 0;
};

}  // namespace game
