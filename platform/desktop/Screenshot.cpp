#include "Screenshot.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "base/Ref.h"
#include "render/Canvas.h"
#include "render/Image.h"
#include "scene/Director.h"
#include "scene/Layer.h"

namespace desktop {

bool takeScreenshot(const std::string& path, std::string& error) {
    ek::Director* director = ek::Director::getInstance();
    ek::Scene* scene = director->getRunningScene();
    if (!scene) {
        error = "no running scene";
        return false;
    }
    const ek::Size size = director->getWinSize();
    const int width = static_cast<int>(size.width + 0.5f);
    const int height = static_cast<int>(size.height + 0.5f);
    ek::Canvas canvas(width, height);
    canvas.clear(ek::Color4B(0, 0, 0, 255));
    canvas.drawNode(scene);

    ek::RefPtr<ek::Image> image(ek::Image::create());
    const std::vector<unsigned char> pixels = canvas.toImageData();
    if (!image->initWithRawData(pixels.data(), width, height, false)) {
        error = "cannot make a picture of " + std::to_string(width) + " x " + std::to_string(height);
        return false;
    }
    const std::vector<unsigned char> png = image->encodePNG(false);
    // Written here rather than by Image::saveToFile, which puts a relative path in the writable folder.
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (png.empty() || !file || std::fwrite(png.data(), 1, png.size(), file.get()) != png.size() ||
        std::fflush(file.get()) != 0) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace desktop
