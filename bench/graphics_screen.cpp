// A 2048 x 1536 reference screen drawn at 1280 x 960: four comic pages of four panels, each panel a 1280 x 720
// photo through the filter shader in a mask, with three stickers and two text bubbles. Each benchmark times the
// frames a user causes, side by side: nothing changes (the renderer keeps the frame), the same frame redrawn in
// full (every picture and text comes from the caches), one panel's filter changes, one photo changes every frame as a
// live camera's does, every panel is re-filtered; each with the panels clipped by a vector shape and by an image mask
// (the alpha of a picture).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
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

constexpr int kPanels = 16;
constexpr int kPhotoWidth = 1280, kPhotoHeight = 720;

enum class Change { Nothing, FullRedraw, OneFilter, LivePhoto, AllFilters };
enum class Clip { Vector, ImageMask };

void PaintPhoto(Color32* px, int seed) {
    for (int y = 0; y < kPhotoHeight; ++y) {
        for (int x = 0; x < kPhotoWidth; ++x) {
            const float d = std::hypot(x - 640.0f - seed * 10, y - 360.0f) / 300.0f;
            px[y * kPhotoWidth + x] = d < 1 ? Color32(uint8_t(200 - seed * 9), uint8_t(60 + x % 50), 40)
                                            : Color32(uint8_t(x / 6), uint8_t(120 + y / 8), uint8_t(150 + seed * 5));
        }
    }
}

graphics::Texture2D* Photo(int seed) {
    auto* t = engine::Object::New<graphics::Texture2D>(kPhotoWidth, kPhotoHeight, graphics::TextureFormat::RGB24);
    PaintPhoto(t->mutableData(), seed);
    t->Apply();
    return t;
}

// A picture of `w` x `h` whose alpha is a shape drawn by `inside`.
template <class Inside>
graphics::Sprite* ShapeSprite(int w, int h, Color32 color, Inside inside) {
    auto* tex = engine::Object::New<graphics::Texture2D>(w, h);
    for (int i = 0; i < w * h; ++i)
        tex->mutableData()[i] = inside(i % w, i / w) ? color : Color32(0, 0, 0, 0);
    tex->Apply();
    return graphics::Sprite::Create(tex, {0, 0, float(w), float(h)});
}

struct Scene {
    std::vector<graphics::Texture2D*> photos;
    std::vector<graphics::Material*> materials;
    graphics::Sprite* sticker = nullptr;
    graphics::Sprite* panelMask = nullptr;
    std::vector<graphics::TextLayout> texts = std::vector<graphics::TextLayout>(kPanels * 2);
    // Two camera frames that a live photo alternates between.
    std::vector<Color32> cameraFrames[2];

    Scene() {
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
        sticker = ShapeSprite(256, 256, Color32(250, 200, 30, 255),
                              [](int x, int y) { return (x - 128) * (x - 128) + (y - 128) * (y - 128) < 120 * 120; });
        // The panel's shape as an image: a rounded rectangle of the panel's size with a corner radius of 12.
        panelMask = ShapeSprite(230, 330, Color32(255, 255, 255, 255), [](int x, int y) {
            const float cx = std::clamp(float(x), 12.0f, 218.0f), cy = std::clamp(float(y), 12.0f, 318.0f);
            return std::hypot(x - cx, y - cy) <= 12.0f;
        });
        for (int f = 0; f < 2; ++f) {
            cameraFrames[f].resize(size_t(kPhotoWidth) * kPhotoHeight);
            PaintPhoto(cameraFrames[f].data(), 3 + f * 5);
        }
    }

    void Draw(graphics::Painter& p, Clip clip) {
        graphics::TextStyle style;
        style.fontSize = 36;
        style.alignment = graphics::TextAnchor::MiddleCenter;
        p.SetView({1280.0f / 2048, 0, 0, 960.0f / 1536, 0, 0});
        p.SetTransform({});
        p.FillRect({0, 0, 2048, 1536}, Color(1, 0.95f, 0.85f));
        // Four pages side by side (500 x 700 units each), each a 2 x 2 grid of panels.
        for (int i = 0; i < kPanels; ++i) {
            const int page = i / 4, cell = i % 4;
            const float x = 24 + page * 506.0f + (cell % 2) * 242.0f, y = 400 + (cell / 2) * 350.0f;
            const engine::Rect panel{x, y, 230, 330};
            p.FillRoundedRect({x - 6, y - 6, 242, 342}, 16, Color::white());
            if (clip == Clip::Vector) {
                p.PushClipRoundedRect(panel, 12);
            } else {
                p.PushClipSprite(panelMask, panel);
            }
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
                texts[i * 2 + k].Update(style, {bubble.width, bubble.height});
                p.DrawText(texts[i * 2 + k], bubble);
            }
        }
    }

    // What the user did since the last frame; `frame` counts the timed frames.
    void Apply(Change change, int frame) {
        switch (change) {
            case Change::Nothing:
                break;
            case Change::FullRedraw:
                graphics::Renderer::RedrawAll();
                break;
            case Change::OneFilter:
                materials[5]->SetFloat("_Rotation", float(frame % 360));
                break;
            case Change::LivePhoto: {
                const auto& next = cameraFrames[frame % 2];
                std::copy(next.begin(), next.end(), photos[5]->mutableData());
                photos[5]->Apply();
                break;
            }
            case Change::AllFilters:
                for (auto* m : materials)
                    m->SetFloat("_Rotation", float(frame % 360));
                break;
        }
    }
};

void BM_Screen(benchmark::State& state, Change change, Clip clip) {
    graphics::Screen::SetResolution(1280, 960);
    auto scene = std::make_shared<Scene>();
    graphics::RenderPipeline::AddOverlayPass([scene, clip](graphics::Painter& p) { scene->Draw(p, clip); });
    graphics::Renderer::RenderFrame();  // first frame: shading and layout
    int frame = 0;
    for (auto _ : state) {
        scene->Apply(change, ++frame);
        graphics::Renderer::RenderFrame();
    }
    // Set QCM_BENCH_SCREENSHOT=file.png to look at what was measured.
    if (const char* shot = std::getenv("QCM_BENCH_SCREENSHOT"))
        graphics::Screen::SaveFrame(shot);
    graphics::RenderPipeline::RemoveAllPasses();
    engine::World::Get().Reset();
}

const bool registered = [] {
    const std::pair<Change, const char*> changes[] = {{Change::Nothing, "NothingChanges"},
                                                      {Change::FullRedraw, "SameFrameRedrawn"},
                                                      {Change::OneFilter, "OnePanelFilterChanges"},
                                                      {Change::LivePhoto, "OnePhotoLikeALiveCamera"},
                                                      {Change::AllFilters, "AllPanelsRefiltered"}};
    const std::pair<Clip, const char*> clips[] = {{Clip::Vector, "VectorClip"}, {Clip::ImageMask, "ImageMask"}};
    for (const auto& [clip, clipName] : clips) {
        for (const auto& [change, changeName] : changes) {
            benchmark::RegisterBenchmark((std::string("BM_Screen/") + changeName + "/" + clipName).c_str(), BM_Screen,
                                         change, clip)
                ->Unit(benchmark::kMillisecond)
                ->Repetitions(5)
                ->ReportAggregatesOnly(true);
        }
    }
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
