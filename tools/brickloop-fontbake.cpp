// brickloop-fontbake: renders the canvas's glyph atlas from the DejaVu fonts and writes it where
// the game loads it from, so that no start-up spends a quarter of a second on distance fields.
#include <iostream>
#include <string>

#include "engine/io/FileSystem.h"
#include "engine/io/Resources.h"
#include "render/FontAtlas.h"

namespace {

constexpr const char* kUsage =
    "usage: brickloop-fontbake [FOLDER]\n"
    "Renders DejaVu Sans and DejaVu Sans Bold (BRICKLOOP_FONT_DIR, or Debian's fonts-dejavu-core)\n"
    "into atlas.json and atlas.png in FOLDER (default: the game's assets/fonts).\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2 || (argc == 2 && (std::string(argv[1]) == "--help" || argv[1][0] == '-'))) {
        std::cerr << kUsage;
        return argc == 2 && std::string(argv[1]) == "--help" ? 0 : 2;
    }
    const std::string folder = argc == 2 ? argv[1] : engine::Resources::root() + "/fonts";
    render::FontAtlas atlas;
    std::string error;
    if (!atlas.Build(render::FontAtlas::FindFont("DejaVuSans.ttf"),
                     render::FontAtlas::FindFont("DejaVuSans-Bold.ttf"), error)) {
        std::cerr << "brickloop-fontbake: " << error << "\n";
        return 1;
    }
    std::string metrics, png;
    atlas.Bake(metrics, png);
    engine::FileSystem& fs = engine::FileSystem::Get();
    if (!fs.MakeDirectories(folder, &error) ||
        !fs.WriteAtomic(folder + "/atlas.json", metrics, &error) ||
        !fs.WriteAtomic(folder + "/atlas.png", png, &error)) {
        std::cerr << "brickloop-fontbake: " << error << "\n";
        return 1;
    }
    std::cout << "brickloop-fontbake: wrote " << folder << "/atlas.json (" << metrics.size()
              << " bytes) and atlas.png (" << png.size() << " bytes)\n";
    return 0;
}
