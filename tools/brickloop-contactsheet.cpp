// brickloop-contactsheet: lays screenshots out side by side on one picture, each with its label
// underneath, for a person to look at (scripts/shots makes the screenshots).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/ui/Rect.h"
#include "render/FontAtlas.h"
#include "render/ImageFile.h"

namespace {

// Reads the output name and then the other arguments from left to right, and turns a picture into
// a finished tile as soon as its argument is met: read, cropped if asked, scaled to the tile
// width. --crop and --tile-width therefore act on the pictures named after them, while --columns
// and --title are used once the arguments are done. The sheet is then sized from the tallest tile,
// filled with the background, and drawn on by blit for pictures and write for text. The exit
// status is 2 for bad arguments and 1 when a picture, the glyph atlas or the output file fails.
constexpr const char* kUsage =
    "usage: brickloop-contactsheet OUT.png [--columns N] [--tile-width W] [--title TEXT]\n"
    "                              [--crop X,Y,W,H] LABEL=PICTURE.png...\n"
    "Scales every picture (or the part --crop names, in its own pixels from the top left) to W\n"
    "pixels across (default 270), lays them out N to a row (default 6) with their labels\n"
    "underneath and the title on top, and writes OUT.png.\n";

// Sizes in sheet pixels: the gap around and between tiles, and the heights of the strips that hold
// a label and the title.
constexpr int kMargin = 16, kLabelBand = 44, kTitleBand = 64;
// Red, green and blue; the fill loop in main sets alpha itself.
constexpr uint8_t kBackground[3] = {0x24, 0x27, 0x33};

struct Tile {
    std::string label;
    render::Picture picture;
};

// Area average of the source pixels under each target pixel: no aliasing when shrinking.
render::Picture scaled(const render::Picture& src, int width) {
    // The height follows from the width so that the proportions stay: 1080x1920 at width 270 gives
    // 1920 * 270 / 1080 = 480. A very flat picture still gets one row.
    render::Picture out;
    out.width = width;
    out.height = std::max(
        1, static_cast<int>(std::lround(static_cast<double>(src.height) * width / src.width)));
    // Filling with 255 also sets alpha, which the loop below leaves alone, so the result is opaque
    // whatever alpha the source had.
    out.rgba.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4, 255);
    const double fx = static_cast<double>(src.width) / out.width;
    const double fy = static_cast<double>(src.height) / out.height;
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            // The block of source columns under target column x. With fx = 4, x = 1 covers columns
            // 4 to 7. When enlarging, fx is below 1 and both ends can round to the same column; x0
            // + 1 keeps the block one pixel wide.
            const int x0 = static_cast<int>(x * fx),
                      x1 = std::max(x0 + 1, static_cast<int>((x + 1) * fx));
            const int y0 = static_cast<int>(y * fy),
                      y1 = std::max(y0 + 1, static_cast<int>((y + 1) * fy));
            double sum[3] = {0, 0, 0};
            int n = 0;
            // The block may reach past the source's edge through rounding or the one-pixel
            // minimum, so both loops stop at the edge, and n counts the pixels really summed.
            for (int sy = y0; sy < std::min(y1, src.height); ++sy)
                for (int sx = x0; sx < std::min(x1, src.width); ++sx) {
                    const uint8_t* p = src.at(sx, sy);
                    for (int c = 0; c < 3; ++c) sum[c] += p[c];
                    ++n;
                }
            uint8_t* q = out.rgba.data() + (static_cast<size_t>(y) * out.width + x) * 4;
            for (int c = 0; c < 3; ++c)
                q[c] = static_cast<uint8_t>(std::lround(sum[c] / std::max(n, 1)));
        }
    return out;
}

// Needs left and top inside the picture, which main checks before the call. A part that reaches
// past the right or bottom edge is cut there: left 100 and width 500 on a picture 300 wide gives
// 200 columns.
render::Picture cropped(const render::Picture& src, int left, int top, int width, int height) {
    render::Picture out;
    out.width = std::clamp(width, 1, std::max(1, src.width - left));
    out.height = std::clamp(height, 1, std::max(1, src.height - top));
    out.rgba.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4);
    for (int y = 0; y < out.height; ++y)
        std::copy(src.at(left, top + y), src.at(left, top + y) + out.width * 4,
                  out.rgba.begin() + static_cast<long>(y) * out.width * 4);
    return out;
}

// Overwrites the target pixels, alpha included, without blending. Whatever falls outside dst is
// skipped.
void blit(render::Picture& dst, const render::Picture& src, int left, int top) {
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x) {
            const int dx = left + x, dy = top + y;
            if (dx < 0 || dy < 0 || dx >= dst.width || dy >= dst.height) continue;
            std::copy(src.at(x, y), src.at(x, y) + 4,
                      dst.rgba.data() + (static_cast<size_t>(dy) * dst.width + dx) * 4);
        }
}

// Text from the game's distance-field atlas, centred in the band [top, top + height) of `dst`.
void write(render::Picture& dst, const render::FontAtlas& fonts, const std::string& text,
           float pixelSize, bool bold, int left, int top, int width, int height) {
    // The atlas lays out with y up; this picture runs top-down.
    const engine::Rect band{static_cast<float>(left), static_cast<float>(dst.height - top - height),
                            static_cast<float>(width), static_cast<float>(height)};
    // One byte per atlas pixel, row after row: a distance level, not a colour.
    const std::vector<uint8_t>& atlas = fonts.pixels();
    auto sample = [&](float u, float v) {
        // Pixel centres lie at half positions, so 0.5 is taken off: 10.5 across the atlas becomes
        // 10 with no share of column 11. The upper limit keeps ix + 1 inside the atlas, and the
        // same holds for iy + 1 below.
        const float ax = std::clamp(u * render::FontAtlas::kWidth - 0.5f, 0.0f,
                                    render::FontAtlas::kWidth - 1.001f);
        const float ay = std::clamp(v * render::FontAtlas::kHeight - 0.5f, 0.0f,
                                    render::FontAtlas::kHeight - 1.001f);
        const int ix = static_cast<int>(ax), iy = static_cast<int>(ay);
        const float tx = ax - ix, ty = ay - iy;
        auto at = [&](int x, int y) {
            return atlas[static_cast<size_t>(y) * render::FontAtlas::kWidth + x] / 255.0f;
        };
        // Mixes the four neighbouring levels, first across and then down, so that glyph edges stay
        // smooth at sizes other than the atlas's own.
        return (at(ix, iy) * (1 - tx) + at(ix + 1, iy) * tx) * (1 - ty) +
               (at(ix, iy + 1) * (1 - tx) + at(ix + 1, iy + 1) * tx) * ty;
    };
    // A distance-field step of one picture pixel: 128/6 levels per atlas pixel at the base size.
    const float perPixel =
        (128.0f / render::FontAtlas::kPadding / 255.0f) * (render::FontAtlas::kBaseEm / pixelSize);
    for (const render::FontAtlas::Quad& q :
         fonts.Layout(text, pixelSize, bold, band, engine::Text::Alignment::Center)) {
        // Back from y up to rows from the top: on a sheet 600 high, a quad with y 100 and height
        // 40 starts at row 460.
        const float qTop = static_cast<float>(dst.height) - (q.rect.y + q.rect.height);
        // Rounding the start down and the end up takes in the pixels that the quad covers partly.
        for (int y = static_cast<int>(qTop); y < static_cast<int>(std::ceil(qTop + q.rect.height));
             ++y)
            for (int x = static_cast<int>(q.rect.x);
                 x < static_cast<int>(std::ceil(q.rect.x + q.rect.width)); ++x) {
                if (x < 0 || y < 0 || x >= dst.width || y >= dst.height) continue;
                // Measured at the pixel's centre, hence the 0.5, as a fraction of the quad and
                // then of its piece of the atlas.
                const float u = q.u0 + (x + 0.5f - q.rect.x) / q.rect.width * (q.u1 - q.u0);
                const float v = q.v0 + (y + 0.5f - qTop) / q.rect.height * (q.v1 - q.v0);
                // Level 0.5 is the glyph's outline and gives half coverage. Half a picture pixel
                // further in reaches 1 and half a pixel further out reaches 0, which makes an edge
                // one pixel wide at the chosen text size.
                const float a = std::clamp((sample(u, v) - 0.5f) / perPixel + 0.5f, 0.0f, 1.0f);
                uint8_t* p = dst.rgba.data() + (static_cast<size_t>(y) * dst.width + x) * 4;
                // Moves the colour towards light grey by the coverage: 36 at half coverage becomes
                // 135.5, rounded to 136. Alpha is left as it was.
                for (int c = 0; c < 3; ++c)
                    p[c] = static_cast<uint8_t>(std::lround(p[c] + (235.0f - p[c]) * a));
            }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h") {
        std::fputs(kUsage, argc < 2 ? stderr : stdout);
        return argc < 2 ? 2 : 0;
    }
    const std::string out = argv[1];
    int columns = 6, tileWidth = 270;
    std::string title;
    // A width of 0 stands for no crop, since an accepted --crop has a width of at least 1.
    int crop[4] = {0, 0, 0, 0};
    std::vector<Tile> tiles;
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        // An option that comes last without its value falls through to the LABEL=PICTURE check,
        // which rejects it for its leading dashes.
        if ((a == "--columns" || a == "--tile-width" || a == "--title" || a == "--crop") &&
            i + 1 < argc) {
            const std::string v = argv[++i];
            if (a == "--title") {
                title = v;
                continue;
            }
            if (a == "--crop") {
                if (std::sscanf(v.c_str(), "%d,%d,%d,%d", &crop[0], &crop[1], &crop[2], &crop[3]) !=
                        4 ||
                    crop[0] < 0 || crop[1] < 0 || crop[2] < 1 || crop[3] < 1) {
                    std::fprintf(stderr,
                                 "brickloop-contactsheet: --crop takes X,Y,W,H, not \"%s\"\n",
                                 v.c_str());
                    return 2;
                }
                continue;
            }
            // atoi gives 0 for text that does not start with a number, which the lower limit then
            // turns away.
            const int n = std::atoi(v.c_str());
            if (n < 1 || n > 4096) {
                std::fprintf(stderr,
                             "brickloop-contactsheet: %s takes a number from 1, not \"%s\"\n",
                             a.c_str(), v.c_str());
                return 2;
            }
            (a == "--columns" ? columns : tileWidth) = n;
            continue;
        }
        // The first equals sign splits the argument, so the path may hold more of them but the
        // label cannot: A=b=c.png is label A and file b=c.png.
        const size_t eq = a.find('=');
        if (eq == std::string::npos || a.rfind("--", 0) == 0) {
            std::fprintf(stderr, "brickloop-contactsheet: \"%s\" is not LABEL=PICTURE.png\n%s",
                         a.c_str(), kUsage);
            return 2;
        }
        Tile t{a.substr(0, eq), {}};
        std::string error;
        if (!render::ImageFile::ReadPng(a.substr(eq + 1), t.picture, &error)) {
            std::fprintf(stderr, "brickloop-contactsheet: cannot read \"%s\": %s\n",
                         a.substr(eq + 1).c_str(), error.c_str());
            return 1;
        }
        if (crop[2] > 0) {
            // cropped keeps at least one pixel, so a corner outside the picture would make it read
            // past the pixel data.
            if (crop[0] >= t.picture.width || crop[1] >= t.picture.height) {
                std::fprintf(stderr, "brickloop-contactsheet: --crop lies outside \"%s\"\n",
                             a.substr(eq + 1).c_str());
                return 2;
            }
            t.picture = cropped(t.picture, crop[0], crop[1], crop[2], crop[3]);
        }
        // Scaling comes after cropping because the crop is given in the picture's own pixels; the
        // cropped part then fills the tile's width.
        t.picture = scaled(t.picture, tileWidth);
        tiles.push_back(std::move(t));
    }
    if (tiles.empty()) {
        std::fprintf(stderr, "brickloop-contactsheet: no pictures\n%s", kUsage);
        return 2;
    }
    render::FontAtlas fonts;
    std::string error;
    if (!fonts.LoadAssets(error)) {
        std::fprintf(stderr, "brickloop-contactsheet: the glyph atlas: %s\n", error.c_str());
        return 1;
    }

    // Rows share the height of the tallest tile, so pictures of different shapes fit the same
    // grid.
    int tileHeight = 0;
    for (const Tile& t : tiles) tileHeight = std::max(tileHeight, t.picture.height);
    // Fewer tiles than columns would leave empty space on the right. At least one tile exists
    // here, so columns stays above 0 for the divisions below.
    columns = std::min<int>(columns, static_cast<int>(tiles.size()));
    // Rounds up: 7 tiles in 6 columns give (7 + 5) / 6 = 2 rows.
    const int rows = (static_cast<int>(tiles.size()) + columns - 1) / columns;
    const int top = title.empty() ? kMargin : kTitleBand;
    render::Picture sheet;
    // One margin on the left and one after each column: 6 columns of 270 give 16 + 6 * 286 = 1732.
    sheet.width = kMargin + columns * (tileWidth + kMargin);
    sheet.height = top + rows * (tileHeight + kLabelBand) + kMargin;
    sheet.rgba.resize(static_cast<size_t>(sheet.width) * static_cast<size_t>(sheet.height) * 4);
    for (size_t i = 0; i < sheet.rgba.size(); i += 4) {
        std::copy(kBackground, kBackground + 3, sheet.rgba.begin() + static_cast<long>(i));
        sheet.rgba[i + 3] = 255;
    }
    if (!title.empty()) write(sheet, fonts, title, 30.0f, true, 0, 0, sheet.width, kTitleBand);
    for (size_t i = 0; i < tiles.size(); ++i) {
        const int left = kMargin + static_cast<int>(i % columns) * (tileWidth + kMargin);
        const int y = top + static_cast<int>(i / columns) * (tileHeight + kLabelBand);
        blit(sheet, tiles[i].picture, left, y);
        // The label starts below the row's full height rather than below its own picture, so the
        // labels of a row line up.
        write(sheet, fonts, tiles[i].label, 20.0f, false, left, y + tileHeight, tileWidth,
              kLabelBand);
    }
    if (!render::ImageFile::WritePng(out, sheet, &error)) {
        std::fprintf(stderr, "brickloop-contactsheet: cannot write \"%s\": %s\n", out.c_str(),
                     error.c_str());
        return 1;
    }
    std::printf("brickloop-contactsheet: wrote %s (%dx%d, %zu pictures)\n", out.c_str(),
                sheet.width, sheet.height, tiles.size());
    return 0;
}
