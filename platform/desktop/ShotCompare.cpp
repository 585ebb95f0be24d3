/*
 * Compares two pictures pixel by pixel and, when they differ, saves a third that marks where.
 * compareShot first settles the paths and removes an old difference picture, then looks for the
 * reference, decodes both and counts. It returns as soon as a step fails, so differing is 0
 * without meaning a match unless referenceFound and readable are both true.
 */
#include "ShotCompare.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "render/Image.h"

namespace desktop {

namespace {

bool load(const std::string& path, ek::Image& image) {
    return image.initWithImageFile(path) && !image.isEmpty();
}

}  // namespace

ShotComparison compareShot(const std::string& shotPath, const std::string& referencesDir) {
    namespace fs = std::filesystem;
    ShotComparison result;
    std::error_code ignored;
    const fs::path shot = fs::absolute(shotPath, ignored);
    result.referencePath = (fs::absolute(referencesDir, ignored) / shot.filename()).string();
    result.diffPath = shot.string() + ".diff.png";
    // Done before the early returns, so a missing or unreadable reference leaves no old picture
    // behind. With the error_code a file that is not there raises no exception.
    fs::remove(result.diffPath, ignored);
    result.referenceFound = fs::is_regular_file(result.referencePath, ignored);
    if (!result.referenceFound) return result;

    ek::Image taken;
    ek::Image reference;
    result.readable = load(shot.string(), taken) && load(result.referencePath, reference);
    if (!result.readable) return result;

    const int width = std::max(taken.getWidth(), reference.getWidth());
    const int height = std::max(taken.getHeight(), reference.getHeight());
    result.sizeDiffers = taken.getWidth() != reference.getWidth() || taken.getHeight() != reference.getHeight();
    // RGBA8 rows from the top, as Image keeps them.
    const auto at = [](const ek::Image& image, int x, int y) {
        return image.getData() + (static_cast<std::size_t>(y) * image.getWidth() + x) * 4;
    };
    // The 255 makes every pixel opaque, as the loop writes just the three colour bytes.
    std::vector<unsigned char> marked(static_cast<std::size_t>(width) * height * 4, 255);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            unsigned char* out = marked.data() + (static_cast<std::size_t>(y) * width + x) * 4;
            // Keeps at() inside both pictures; a pixel that only one of them has goes to the
            // magenta branch and is counted.
            const bool inBoth = x < taken.getWidth() && y < taken.getHeight() && x < reference.getWidth() &&
                                y < reference.getHeight();
            const unsigned char* p = inBoth ? at(taken, x, y) : nullptr;
            const unsigned char* q = inBoth ? at(reference, x, y) : nullptr;
            if (inBoth && p[0] == q[0] && p[1] == q[1] && p[2] == q[2]) {
                // The weights add up to 100, so dividing by 300 leaves a third: white gives 25500
                // / 300 = 85.
                const auto grey = static_cast<unsigned char>((q[0] * 30 + q[1] * 59 + q[2] * 11) / 300);
                out[0] = out[1] = out[2] = grey;
            } else {
                ++result.differing;
                out[0] = 255;
                out[1] = 0;
                out[2] = 255;
            }
        }
    }
    ek::Image diff;
    if (result.differing > 0 && diff.initWithRawData(marked.data(), width, height, false))
        diff.saveToFile(result.diffPath, false);
    return result;
}

}  // namespace desktop
