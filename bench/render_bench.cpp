// Cost of the software rasteriser behind the pixel-exact hit test and screen captures: one
// window-sized render texture, cleared, one sprite drawn, the alpha under a point read back; and a
// screenshot of a busy screen.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "base/Ref.h"
#include "render/Canvas.h"
#include "render/Image.h"
#include "render/Texture2D.h"
#include "scene/Label.h"
#include "scene/Layer.h"
#include "scene/RenderTexture.h"
#include "scene/Sprite.h"

namespace {

ek::RefPtr<ek::Sprite> makeSprite(int w, int h) {
    std::vector<unsigned char> pixels(static_cast<std::size_t>(w) * h * 4, 255);
    ek::RefPtr<ek::Texture2D> texture = ek::Texture2D::createWithData(pixels.data(), w, h);
    ek::RefPtr<ek::Sprite> sprite = ek::Sprite::createWithTexture(texture.get());
    sprite->setPosition(512, 384);
    sprite->setRotation(30);
    return sprite;
}

// One point test as the painting activity makes it per tap.
void BM_PointTestOnWindowTarget(benchmark::State& state) {
    ek::RefPtr<ek::RenderTexture> rt = ek::RenderTexture::create(1024, 768);
    ek::RefPtr<ek::Sprite> sprite =
        makeSprite(static_cast<int>(state.range(0)), static_cast<int>(state.range(0)));
    for (auto _ : state) {
        rt->beginWithClear(0, 0, 0, 0);
        rt->drawNode(sprite.get());
        rt->end();
        benchmark::DoNotOptimize(rt->readPixel(512, 384).a);
    }
    ek::AutoreleasePool::getInstance().clear();
}
BENCHMARK(BM_PointTestOnWindowTarget)->Arg(90)->Arg(400)->Unit(benchmark::kMillisecond);

// A full-screen capture: a window-sized picture drawn and encoded as PNG.
void BM_ScreenCaptureToPng(benchmark::State& state) {
    ek::RefPtr<ek::RenderTexture> rt = ek::RenderTexture::create(1024, 768);
    ek::RefPtr<ek::Sprite> background = makeSprite(1024, 768);
    background->setRotation(0);
    for (auto _ : state) {
        rt->beginWithClear(0, 0, 0, 1);
        rt->drawNode(background.get());
        rt->end();
        benchmark::DoNotOptimize(rt->newImage()->encodePNG(false).size());
        ek::AutoreleasePool::getInstance().clear();
    }
}
BENCHMARK(BM_ScreenCaptureToPng)->Unit(benchmark::kMillisecond);

// A screenshot of a busy screen: a background, 60 opaque pictures, 30 translucent ones, 150 labels
// and a dimming layer drawn over black and encoded as PNG, as the desktop host's shot does.
void BM_ScreenshotOfABusyScreen(benchmark::State& state) {
    ek::RefPtr<ek::Node> root = ek::Node::create();
    ek::RefPtr<ek::Sprite> background = makeSprite(1024, 768);
    background->setRotation(0);
    root->addChild(background.get());
    for (int i = 0; i < 90; ++i) {
        ek::RefPtr<ek::Sprite> picture = makeSprite(120, 160);
        picture->setRotation(0);
        picture->setPosition(static_cast<float>(60 + (i * 97) % 900),
                             static_cast<float>(80 + (i * 53) % 600));
        if (i >= 60) picture->setOpacity(128);
        root->addChild(picture.get());
    }
    for (int i = 0; i < 150; ++i) {
        ek::Label* label = ek::Label::createWithSystemFont("Level " + std::to_string(i + 1), "Arial",
                                                           static_cast<float>(20 + i % 30));
        label->setPosition(static_cast<float>(80 + (i * 61) % 860), static_cast<float>(30 + (i * 37) % 700));
        label->setTextColor(ek::Color4B(20, 40, 200, 255));
        if (i % 3 == 0) label->enableOutline(ek::Color4B(255, 255, 255, 255), 2);
        root->addChild(label);
    }
    root->addChild(ek::LayerColor::create(ek::Color4B(0, 0, 0, 100), 1024, 768));
    for (auto _ : state) {
        ek::Canvas canvas(1024, 768);
        canvas.clear(ek::Color4B(0, 0, 0, 255));
        canvas.drawNode(root.get());
        ek::RefPtr<ek::Image> image(ek::Image::create());
        image->initWithRawData(canvas.toImageData().data(), 1024, 768, false);
        benchmark::DoNotOptimize(image->encodePNG(false).size());
        ek::AutoreleasePool::getInstance().clear();
    }
}
BENCHMARK(BM_ScreenshotOfABusyScreen)->Unit(benchmark::kMillisecond);

}  // namespace
