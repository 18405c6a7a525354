/*
 * Fills a fixed set of row widgets with one page of levels and turns a click on a row back into a
 * level. Both directions use the same sum, page_ * kRowsPerPage + row, so page_ is the state that
 * ties what is shown to what gets played. Opening the panel takes page_ from the game manager,
 * paging moves it, and both end in Fill, which rewrites the rows from the current progress. A
 * click on a reached row hands its index to the game manager, which then runs the level start.
 */
#include "game/gui/GUILevelSelectController.h"

#include <algorithm>
#include <string>

#include "engine/core/Scene.h"
#include "game/content/LevelFile.h"
#include "game/core/GameManager.h"
#include "game/core/LevelsConfiguration.h"

namespace game {

namespace {

constexpr engine::Color kReachedFace = engine::Color::Hex(0xFFFFFF);
constexpr engine::Color kNextFace = engine::Color::Hex(0xFFE08A);
constexpr engine::Color kLockedFace = engine::Color::Hex(0xB7BDCC);
constexpr engine::Color kBadge = engine::Color::Hex(0x3FA9F5);
constexpr engine::Color kLockedBadge = engine::Color::Hex(0x8E94A8);
constexpr engine::Color kTitle = engine::Color::Hex(0x2D3142);
constexpr engine::Color kLockedTitle = engine::Color::Hex(0x5C6178);
constexpr engine::Color kLit = engine::Color::Hex(0xFFC83D);
constexpr engine::Color kUnlit = engine::Color::Hex(0xD9DCE6);
// The title's box, and the widest a bold character of the canvas's font comes to, in em.
constexpr float kTitleWidth = 500.0f;
constexpr float kTitleSize = 50.0f;
constexpr float kBoldEm = 0.62f;

}  // namespace

// Row is a plain struct, so each reference in it has to go through the remap by hand; one left out
// would keep pointing at the object it pointed at before.
void GUILevelSelectController::RemapReferences(const engine::ObjectRemap& remap) {
    for (Row& r : rows) {
        r.button = remap(r.button);
        r.face = remap(r.face);
        r.badge = remap(r.badge);
        r.number = remap(r.number);
        r.title = remap(r.title);
        for (auto& s : r.stars) s = remap(s);
        r.starsGroup = remap(r.starsGroup);
        r.lockIcon = remap(r.lockIcon);
        r.playIcon = remap(r.playIcon);
    }
    pageText = remap(pageText);
    previousPage = remap(previousPage);
    nextPage = remap(nextPage);
}

// Without a configuration in the scene there are 0 levels, which Fill relies on to skip the rows
// before it touches the configuration.
int GUILevelSelectController::levels() const {
    const LevelsConfiguration* l = LevelsConfiguration::instance(*scene());
    return l ? static_cast<int>(l->AllLevels.size()) : 0;
}

int GUILevelSelectController::pages() const {
    // Rounds up: 16 levels give 23 / 8 = 2 pages, 17 give 24 / 8 = 3. No levels would give 0,
    // raised to 1 so that the clamps to pages() - 1 keep a valid range.
    return std::max(1, (levels() + kRowsPerPage - 1) / kRowsPerPage);
}

void GUILevelSelectController::UI_OnPreShowEvent() {
    // Level indices count from 0, so level index 10 is on page 10 / 8 = 1. Fill brings the page
    // into range.
    page_ = GameManager::instance(*scene())->LevelToPlay() / kRowsPerPage;
    Fill();
}

void GUILevelSelectController::UI_OnPageClick(int step) {
    page_ = std::clamp(page_ + step, 0, pages() - 1);
    Fill();
}

void GUILevelSelectController::UI_OnLevelClick(int row) {
    GameManager* gm = GameManager::instance(*scene());
    const int index = page_ * kRowsPerPage + row;
    if (!gm->Reached(index)) return;
    // The choice is made before the coroutine starts, so that the start finds it in place.
    gm->ChooseLevel(index);
    gm->StartCoroutine(gm->StartLevelCoroutine());
}

void GUILevelSelectController::Fill() {
    page_ = std::clamp(page_, 0, pages() - 1);
    const GameManager* gm = GameManager::instance(*scene());
    const LevelsConfiguration* config = LevelsConfiguration::instance(*scene());
    const int count = levels();
    // The level the menu plays: reached, never won yet.
    const int next = gm->LevelToPlay();
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const Row& row = rows[static_cast<size_t>(i)];
        engine::Button* button = row.button.get();
        if (!button) continue;
        const int index = page_ * kRowsPerPage + i;
        // With 20 levels, page 2 shows indices 16 to 19 in its first four rows and switches the
        // other four off.
        button->gameObject()->SetActive(index < count);
        if (index >= count) continue;
        button->gameObject()->name = "Level" + std::to_string(index + 1) + "Button";
        const LevelFile* file = config->File(static_cast<size_t>(index));
        const bool reached = gm->Reached(index);
        const int stars = file ? gm->stars().Best(file->name) : 0;
        // When LevelToPlay names a level that already has stars, no row is marked and that level
        // shows its stars like the others.
        const bool isNext = reached && stars == 0 && index == next;
        button->interactable = reached;
        if (engine::Image* face = row.face.get())
            face->color = !reached ? kLockedFace : isNext ? kNextFace : kReachedFace;
        if (engine::Image* badge = row.badge.get()) badge->color = reached ? kBadge : kLockedBadge;
        if (engine::Text* t = row.number.get()) t->text = std::to_string(index + 1);
        if (engine::Text* t = row.title.get()) {
            t->text = !reached ? "Locked" : file ? file->title : "";
            t->color = reached ? kTitle : kLockedTitle;
            // A long title gets a smaller size rather than running out of its row.
            const float width = kBoldEm * static_cast<float>(t->text.size());
            // A title of 20 characters is taken as 12.4 em wide and gets 500 / 12.4, about 40; one
            // of 16 would allow 50.4 and is held at 50. An empty title keeps the full size and
            // avoids the division by zero.
            t->fontSize = std::min(kTitleSize, width > 0.0f ? kTitleWidth / width : kTitleSize);
        }
        for (size_t s = 0; s < row.stars.size(); ++s)
            if (engine::Image* img = row.stars[s].get())
                img->color = static_cast<int>(s) < stars ? kLit : kUnlit;
        // The three conditions exclude each other, so a row shows exactly one of stars, lock or
        // play icon.
        if (engine::GameObject* g = row.starsGroup.get()) g->SetActive(reached && !isNext);
        if (engine::GameObject* g = row.lockIcon.get()) g->SetActive(!reached);
        if (engine::GameObject* g = row.playIcon.get()) g->SetActive(isNext);
    }
    if (engine::Text* t = pageText.get())
        t->text = std::to_string(page_ + 1) + " / " + std::to_string(pages());
    // A page button shows only where there is a page to go to.
    if (engine::Button* b = previousPage.get()) b->gameObject()->SetActive(page_ > 0);
    if (engine::Button* b = nextPage.get()) b->gameObject()->SetActive(page_ + 1 < pages());
}

}  // namespace game
