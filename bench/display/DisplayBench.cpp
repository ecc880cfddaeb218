// One frame of a busy screen on the null renderer: 500 images cut from one atlas and 20 text
// fields whose font page lies in the same atlas. Measures the CPU time of the tree walk and the
// batching, and reports the draw calls the frame needs (the goal is one).

#include "platform/display/BitmapFont.h"
#include "platform/display/Image.h"
#include "platform/display/PixelImage.h"
#include "platform/display/Renderer.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/display/TextureAtlas.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

using namespace display;

namespace {

// Lays the glyphs out in 16 columns of 16x24 cells, in character order from 32 to 126. 'A' (65)
// has index 33, so it sits at x = 16, y = 48. The 95 glyphs take six rows, 256x144 pixels in all,
// which is exactly the size of the "font" region in Screen; changing the grid means changing that
// region too.
std::string fontXml()
{
    std::string chars;
    for (int c = 32; c < 127; ++c) {
        const int index = c - 32;
        chars += "<char id=\"" + std::to_string(c) + "\" x=\"" + std::to_string((index % 16) * 16) + "\" y=\"" +
                 std::to_string((index / 16) * 24) +
                 "\" width=\"14\" height=\"22\" xoffset=\"1\" yoffset=\"1\" "
                 "xadvance=\"15\"/>";
    }
    return "<font><info face=\"BenchFont\" size=\"22\"/><common lineHeight=\"24\" base=\"19\"/><chars>" + chars +
           "</chars></font>";
}

struct Screen {
    std::shared_ptr<Stage> stage = std::make_shared<Stage>(640, 960);
    Renderer renderer;

    Screen()
    {
        auto sheet = Texture::fromPixels(PixelImage(1024, 1024));
        auto atlas = std::make_shared<TextureAtlas>(sheet);
        // Sixteen tiles of 64 pixels fill the 1024-pixel width of the sheet exactly, and end at y
        // = 64, well above the font region at y = 512.
        for (int i = 0; i < 16; ++i)
            atlas->addRegion("tile" + std::to_string(i), {static_cast<float>(i * 64), 0, 64, 64});
        atlas->addRegion("font", {0, 512, 256, 144});
        // The face name in the XML, BenchFont, is the name the text fields below ask for.
        TextField::registerBitmapFont(std::make_shared<BitmapFont>(atlas->getTexture("font"), fontXml()));

        auto layer = std::make_shared<Sprite>();
        stage->addChild(layer);
        for (int i = 0; i < 500; ++i) {
            auto image = std::make_shared<Image>(atlas->getTexture("tile" + std::to_string(i % 16)));
            // 37 shares no factor with 600, nor 53 with 900, so the 500 images get distinct x and
            // y values, scattered but repeatable. Image 17 lands at (29, 1).
            image->setPosition(static_cast<float>((i * 37) % 600), static_cast<float>((i * 53) % 900));
            image->setRotation(static_cast<float>(i) * 0.01f);
            image->setColor(0x179FFC);
            layer->addChild(image);
        }
        for (int i = 0; i < 20; ++i) {
            // Size 30 differs from the font's own 22, so the glyphs are not used at their native
            // size.
            auto text = std::make_shared<TextField>(300, 40, "Level " + std::to_string(i + 1) + " 00:42", "BenchFont",
                                                    30, 0xFFFFFF);
            text->setAutoScale(true);
            text->setPosition(20, static_cast<float>(i * 45));
            stage->addChild(text);
        }
    }
};

void BM_FrameOf500ImagesAnd20Texts(benchmark::State& state)
{
    // Built before the loop, so making the atlas, font and display tree is not timed.
    Screen screen;
    for (auto _ : state) {
        screen.renderer.render(*screen.stage);
        benchmark::DoNotOptimize(screen.renderer.quadCount());
    }
    state.counters["drawCalls"] = screen.renderer.drawCalls();
    state.counters["quads"] = screen.renderer.quadCount();
}
BENCHMARK(BM_FrameOf500ImagesAnd20Texts)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
