// Cost of the software rasteriser behind the pixel-exact hit test and screen captures: one
// window-sized render texture, cleared, one sprite drawn, the alpha under a point read back.
#include <benchmark/benchmark.h>

#include <vector>

#include "base/Ref.h"
#include "render/Image.h"
#include "render/Texture2D.h"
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
    ek::RefPtr<ek::Sprite> sprite = makeSprite(static_cast<int>(state.range(0)), static_cast<int>(state.range(0)));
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

}  // namespace
