// A 2048 x 1536 reference screen drawn at 1280 x 960: a page of twelve filtered photos in masks, stickers
// and text. After the first frame the shaded pictures and text layouts come from the caches.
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
    auto* t = engine::Object::New<graphics::Texture2D>(640, 480, graphics::TextureFormat::RGB24);
    Color32* px = t->mutableData();
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            const float d = std::hypot(x - 320.0f - seed * 10, y - 240.0f) / 200.0f;
            px[y * 640 + x] = d < 1 ? Color32(uint8_t(200 - seed * 9), uint8_t(60 + x % 50), 40)
                                    : Color32(uint8_t(x / 3), uint8_t(120 + y / 8), uint8_t(150 + seed * 5));
        }
    }
    t->Apply();
    return t;
}

void BM_ReferenceScreen(benchmark::State& state) {
    graphics::Screen::SetResolution(1280, 960);
    std::vector<graphics::Texture2D*> photos;
    std::vector<graphics::Material*> materials;
    for (int i = 0; i < 12; ++i) {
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
    auto texts = std::make_shared<std::vector<graphics::TextLayout>>(12);
    graphics::TextStyle style;
    style.fontSize = 36;
    style.alignment = graphics::TextAnchor::MiddleCenter;

    graphics::RenderPipeline::AddOverlayPass([&, texts](graphics::Painter& p) {
        p.SetView({1280.0f / 2048, 0, 0, 960.0f / 1536, 0, 0});
        p.SetTransform({});
        p.FillRect({0, 0, 2048, 1536}, Color(1, 0.95f, 0.85f));
        for (int i = 0; i < 12; ++i) {
            const float x = 40 + (i % 4) * 500.0f, y = 60 + (i / 4) * 490.0f;
            const engine::Rect panel{x, y, 470, 450};
            p.FillRoundedRect({x - 8, y - 8, 486, 466}, 24, Color::white());
            p.PushClipRoundedRect(panel, 20);
            p.DrawTexture(photos[i], {x - 40, y, 600, 450}, {0, 0, 1, 1}, Color::white(), materials[i]);
            p.PopClip();
            p.SetTransform(engine::Matrix2D::TRS({x + 380, y + 360}, 15.0f * i, {1, 1}));
            p.DrawSprite(sticker, {-60, -60, 120, 120}, Color::white());
            p.SetTransform({});
            style.text = "Panel " + std::to_string(i + 1);
            (*texts)[i].Update(style, {300, 60});
            p.DrawText((*texts)[i], {x + 20, y + 20, 300, 60});
        }
    });
    graphics::Renderer::RenderFrame();  // first frame: shading and layout
    for (auto _ : state) graphics::Renderer::RenderFrame();
    // Set QCM_BENCH_SCREENSHOT=file.png to look at what was measured.
    if (const char* shot = std::getenv("QCM_BENCH_SCREENSHOT")) graphics::Screen::SaveFrame(shot);
    graphics::RenderPipeline::RemoveAllPasses();
    engine::World::Get().Reset();
}
BENCHMARK(BM_ReferenceScreen)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
