// A 2048 x 1536 reference screen drawn at 1280 x 960: four comic pages of four panels, each panel a 1280 x 720
// photo through the filter shader in a mask, with three stickers and two text bubbles. After the first frame
// the shaded pictures and text layouts come from the caches.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/engine/World.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Painter.h"
#include "platform/graphics/RenderPipeline.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/Screen.h"
#include "platform/graphics/Sprite.h"
#include "platform/graphics/TextLayout.h"

namespace {

using engine::Color;
using engine::Color32;

graphics::Texture2D* Photo(int seed) {
    auto* t = engine::Object::New<graphics::Texture2D>(1280, 720, graphics::TextureFormat::RGB24);
    Color32* px = t->mutableData();
    for (int y = 0; y < 720; ++y) {
        for (int x = 0; x < 1280; ++x) {
            const float d = std::hypot(x - 640.0f - seed * 10, y - 360.0f) / 300.0f;
            px[y * 1280 + x] = d < 1 ? Color32(uint8_t(200 - seed * 9), uint8_t(60 + x % 50), 40)
                                     : Color32(uint8_t(x / 6), uint8_t(120 + y / 8), uint8_t(150 + seed * 5));
        }
    }
    t->Apply();
    return t;
}

void BM_ReferenceScreen(benchmark::State& state) {
    graphics::Screen::SetResolution(1280, 960);
    std::vector<graphics::Texture2D*> photos;
    std::vector<graphics::Material*> materials;
    constexpr int kPanels = 16;
    for (int i = 0; i < kPanels; ++i) {
        photos.push_back(Photo(i));
        auto* m = engine::Object::New<graphics::Material>(graphics::Shader::kPanelFilter);
        m->SetColor("_ColorMult", Color(1, 0.9f, 0.8f));
        m->SetColor("_ColorMultGradient", Color(0.8f, 0.8f, 1));
        m->SetFloat("_VignetteStrength", 0.6f);
        m->SetFloat("_VignettePow", 2);
        m->SetFloat("_Rotation", 30);
        m->SetFloat("_Scale", 1);
        materials.push_back(m);
    }
    auto* stickerTex = engine::Object::New<graphics::Texture2D>(256, 256);
    for (int i = 0; i < 256 * 256; ++i) {
        const int x = i % 256 - 128, y = i / 256 - 128;
        stickerTex->mutableData()[i] = x * x + y * y < 120 * 120 ? Color32(250, 200, 30, 255) : Color32(0, 0, 0, 0);
    }
    stickerTex->Apply();
    graphics::Sprite* sticker = graphics::Sprite::Create(stickerTex, {0, 0, 256, 256});
    auto texts = std::make_shared<std::vector<graphics::TextLayout>>(kPanels * 2);
    graphics::TextStyle style;
    style.fontSize = 36;
    style.alignment = graphics::TextAnchor::MiddleCenter;

    graphics::RenderPipeline::AddOverlayPass([&, texts](graphics::Painter& p) {
        p.SetView({1280.0f / 2048, 0, 0, 960.0f / 1536, 0, 0});
        p.SetTransform({});
        p.FillRect({0, 0, 2048, 1536}, Color(1, 0.95f, 0.85f));
        // Four pages side by side (500 x 700 units each), each a 2 x 2 grid of panels.
        for (int i = 0; i < kPanels; ++i) {
            const int page = i / 4, cell = i % 4;
            const float x = 24 + page * 506.0f + (cell % 2) * 242.0f, y = 400 + (cell / 2) * 350.0f;
            const engine::Rect panel{x, y, 230, 330};
            p.FillRoundedRect({x - 6, y - 6, 242, 342}, 16, Color::white());
            p.PushClipRoundedRect(panel, 12);
            p.DrawTexture(photos[i], {x - 178, y, 587, 330}, {0, 0, 1, 1}, Color::white(), materials[i]);
            p.PopClip();
            for (int k = 0; k < 3; ++k) {
                p.SetTransform(engine::Matrix2D::TRS({x + 50 + k * 65.0f, y + 60}, 15.0f * (i + k), {1, 1}));
                p.DrawSprite(sticker, {-30, -30, 60, 60}, Color::white());
            }
            p.SetTransform({});
            for (int k = 0; k < 2; ++k) {
                const engine::Rect bubble{x + 10, y + 250 - k * 80.0f, 210, 64};
                p.FillRoundedRect(bubble, 28, Color::white());
                style.text = k == 0 ? "Look out!" : "Panel " + std::to_string(i + 1);
                (*texts)[i * 2 + k].Update(style, {bubble.width, bubble.height});
                p.DrawText((*texts)[i * 2 + k], bubble);
            }
        }
    });
    graphics::Renderer::RenderFrame();  // first frame: shading and layout
    for (auto _ : state)
        graphics::Renderer::RenderFrame();
    // Set QCM_BENCH_SCREENSHOT=file.png to look at what was measured.
    if (const char* shot = std::getenv("QCM_BENCH_SCREENSHOT"))
        graphics::Screen::SaveFrame(shot);
    graphics::RenderPipeline::RemoveAllPasses();
    engine::World::Get().Reset();
}
BENCHMARK(BM_ReferenceScreen)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
