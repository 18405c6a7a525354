/*
 * Checks the font atlas from loading to layout: the baked files match what the fonts produce,
 * damaged ones are refused, and text lands where its alignment says. The fixture loads one atlas
 * for all its tests and keeps the outcome, so each of them first asserts that loading worked.
 * Tests that need a failing or freshly built atlas make their own and leave the shared one
 * unchanged.
 */
#include "render/FontAtlas.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using render::FontAtlas;
using Align = engine::Text::Alignment;

class FontAtlasTest : public ::testing::Test {
protected:
    // Runs once before the fixture's first test. The result is stored rather than asserted here,
    // so that every test can report the load error itself.
    static void SetUpTestSuite() {
        atlas = new FontAtlas();
        std::string error;
        loaded = atlas->LoadAssets(error);  // the baked atlas, as the game loads it
        loadError = error;
    }
    static void TearDownTestSuite() { delete atlas; }
    // Smallest rectangle around all the quads. The edges start inside out so that the first quad
    // replaces them. An empty list would give a negative size, so callers pass only text that has
    // ink.
    static engine::Rect bounds(const std::vector<FontAtlas::Quad>& quads) {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const auto& q : quads) {
            x0 = std::min(x0, q.rect.x);
            y0 = std::min(y0, q.rect.y);
            x1 = std::max(x1, q.rect.xMax());
            y1 = std::max(y1, q.rect.yMax());
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
    static FontAtlas* atlas;
    static bool loaded;
    static std::string loadError;
};
// Static members that are not inline need these definitions outside the class, or the tests won't
// link.
FontAtlas* FontAtlasTest::atlas = nullptr;
bool FontAtlasTest::loaded = false;
std::string FontAtlasTest::loadError;

TEST_F(FontAtlasTest, LoadsBothFacesIntoOneAtlas) {
    ASSERT_TRUE(loaded) << loadError;
    size_t inked = 0;
    // Counts pixels more than half covered, so an atlas that loads but is blank or nearly so
    // fails.
    for (uint8_t v : atlas->pixels()) inked += v > 128;
    EXPECT_GT(inked, 20000u);
    // Bold is wider than regular.
    EXPECT_GT(atlas->MeasureWidth("Balls trapped: 400", 40, true),
              atlas->MeasureWidth("Balls trapped: 400", 40, false));
}

TEST_F(FontAtlasTest, AlignsTheTextBlockInsideItsRectangle) {
    ASSERT_TRUE(loaded) << loadError;
    const engine::Rect r{100, 200, 600, 300};
    // Columns: alignment, where the ink's left edge, right edge, bottom and top may lie.
    struct Case {
        Align align;
        bool left, right, bottom, top, centreX, centreY;
    };
    // Each row sets only the edges or centres that its alignment fixes. A false means that the
    // side is not checked, not that the ink must stay away from it.
    const Case cases[] = {
        {Align::TopLeft, true, false, false, true, false, false},
        {Align::Center, false, false, false, false, true, true},
        {Align::BottomRight, false, true, true, false, false, false},
        {Align::Top, false, false, false, true, true, false},
        {Align::Left, true, false, false, false, false, true},
    };
    for (const Case& c : cases) {
        const auto quads = atlas->Layout("Level 12", 60, true, r, c.align);
        // Eight characters give seven quads.
        ASSERT_EQ(quads.size(), 7u);  // the space has no ink
        const engine::Rect b = bounds(quads);
        const int a = static_cast<int>(c.align);
        // The ink never quite fills its line box: glyphs have small margins at the sides and more
        // room above and below. That is why the vertical tolerances are wider than the horizontal
        // ones.
        if (c.left) {
            EXPECT_NEAR(b.x, r.x, 8) << a;
        }
        if (c.right) {
            EXPECT_NEAR(b.xMax(), r.xMax(), 8) << a;
        }
        if (c.top) {
            EXPECT_NEAR(b.yMax(), r.yMax(), 20) << a;
        }
        if (c.bottom) {
            EXPECT_NEAR(b.y, r.y, 20) << a;
        }
        if (c.centreX) {
            EXPECT_NEAR(b.x + b.width / 2, r.x + r.width / 2, 4) << a;
        }
        if (c.centreY) {
            EXPECT_NEAR(b.y + b.height / 2, r.y + r.height / 2, 10) << a;
        }
        // Whatever the alignment, the text may not stick out sideways by 10 units or more.
        EXPECT_GT(b.x, r.x - 10);
        EXPECT_LT(b.xMax(), r.xMax() + 10);
    }
}

TEST_F(FontAtlasTest, LinesStackDownwardsAndSizeScalesTheInk) {
    ASSERT_TRUE(loaded) << loadError;
    const engine::Rect r{0, 0, 1000, 1000};
    const auto one = bounds(atlas->Layout("A", 50, false, r, Align::TopLeft));
    const auto two = atlas->Layout("A\nA", 50, false, r, Align::TopLeft);
    ASSERT_EQ(two.size(), 2u);
    // At size 50 the step is 1.2 times 50, or 60. The first line has the larger y because y grows
    // upwards, and using the same letter twice cancels out its own offset from the baseline.
    EXPECT_NEAR(two[0].rect.y - two[1].rect.y, 60.0f, 1.01f);  // 1.2 em apart
    const auto big = bounds(atlas->Layout("A", 100, false, r, Align::TopLeft));
    // Compares ratios of ink height, with a little room for glyphs not scaling exactly.
    EXPECT_NEAR(big.height / one.height, 2.0f, 0.1f);
    // UTF-8 and characters the atlas lacks still lay out, one quad each.
    EXPECT_EQ(atlas->Layout("é€", 50, false, r, Align::Center).size(), 2u);
}

// The atlas among the assets is the one the fonts make now: glyphs, kerning and pixels. When
// this fails, the fonts or the atlas code changed: run brickloop-fontbake.
TEST_F(FontAtlasTest, TheBakedAtlasIsWhatTheFontsMake) {
    ASSERT_TRUE(loaded) << loadError;
    FontAtlas built;
    std::string error;
    ASSERT_TRUE(built.Build(FontAtlas::FindFont("DejaVuSans.ttf"),
                            FontAtlas::FindFont("DejaVuSans-Bold.ttf"), error))
        << error;
    EXPECT_TRUE(built.SameAs(*atlas)) << "assets/fonts is stale: run brickloop-fontbake";
    EXPECT_GT(built.MeasureWidth("AV", 40, false), 0.0f);
    // The pair must measure less than its two letters measured alone, which holds only if the
    // kerning survived baking.
    EXPECT_LT(atlas->MeasureWidth("AV", 40, false),
              atlas->MeasureWidth("A", 40, false) + atlas->MeasureWidth("V", 40, false))
        << "kerning pulls A and V together";
}

TEST_F(FontAtlasTest, ABrokenBakedAtlasIsRefusedNamingItsFile) {
    ASSERT_TRUE(loaded) << loadError;
    std::string metrics, png;
    // Bakes a good pair of files, from which each damaged case below is made by spoiling just one
    // of the two.
    atlas->Bake(metrics, png);
    std::string wrongSize = metrics;
    // The 12 is the length of the text searched for, as is the 8 below. If the baked format
    // changes and the text is not found, replace throws, so the test can't go on with an unspoiled
    // copy.
    wrongSize.replace(wrongSize.find("\"width\":1024"), 12, "\"width\":512");
    std::string outside = metrics;
    // Moves glyph 33 from 1 to 1000 on one axis, which pushes it over the edge of the 1024 atlas.
    outside.replace(outside.find("[33,1,1,"), 8, "[33,1,1000,");
    // The error column holds only the start of the message, since the parser may add details of
    // its own after the file name.
    struct Case {
        std::string metrics, png, error;
    } cases[] = {
        {metrics, "not a picture", "fonts/atlas.png: not a 1024x1024 PNG"},
        {metrics, png.substr(0, png.size() / 2), "fonts/atlas.png: not a 1024x1024 PNG"},
        {"{\"width\":", png, "fonts/atlas.json:1:"},
        {"{}", png, "fonts/atlas.json: "},
        {wrongSize, png, "fonts/atlas.json: made for another atlas size"},
        {outside, png, "fonts/atlas.json: glyph 33 lies outside the atlas"},
    };
    for (const Case& c : cases) {
        FontAtlas a;
        std::string error;
        EXPECT_FALSE(a.LoadBaked(c.metrics, c.png, error)) << c.error;
        // Searching backwards from position 0 can only match at the very start, so this tests for
        // a prefix.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        EXPECT_FALSE(a.loaded());
    }
    FontAtlas again;
    std::string error;
    // The untouched pair must load, which shows that the refusals above come from the damage
    // alone.
    ASSERT_TRUE(again.LoadBaked(metrics, png, error)) << error;
    EXPECT_TRUE(again.SameAs(*atlas));
}

TEST(FontAtlas, AMissingFontIsRefusedWithItsName) {
    FontAtlas a;
    std::string error;
    EXPECT_FALSE(a.Build("/nonexistent/Font.ttf", "/nonexistent/Bold.ttf", error));
    EXPECT_NE(error.find("/nonexistent/Font.ttf"), std::string::npos);
    EXPECT_FALSE(a.loaded());
    // An atlas with no fonts lays out nothing instead of failing, so text simply yields no quads.
    EXPECT_TRUE(a.Layout("x", 20, false, {0, 0, 10, 10}, Align::Center).empty());
}

}  // namespace
