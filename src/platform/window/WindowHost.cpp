#include "platform/window/WindowHost.h"

#include "platform/audio/AudioSettings.h"
#include "platform/window/SdlAudioDevice.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Files.h"
#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/graphics/ImageDecoder.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/Screen.h"
#include "platform/graphics/SvgCodec.h"
#include "platform/window/InputDevices.h"
#include "platform/window/InputPump.h"
#include "platform/window/WindowPlacement.h"

namespace window {

struct WindowHost::Impl {
    WindowOptions options;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int textureW = 0, textureH = 0;
    uint64_t uploadedVersion = 0;  // the renderer's screen version on the texture
    int64_t uploadedPixels = 0;    // how many pixels the last frame put on the texture
    bool videoInit = false;
    bool quit = false;
    InputPump input;
    bool keyboardListed = true;  // the machine lists a typing keyboard, or cannot tell
    int touchScreens = 0;
    std::function<void()> before, after;
    std::chrono::steady_clock::time_point lastFrame;
    std::chrono::steady_clock::time_point lastStep;
    std::chrono::steady_clock::time_point lastShown;
    bool stepped = false;
    WindowPlacement placement;              // the windowed size and whether the window is full screen
    std::optional<SDL_Rect> textInputRect;  // where the candidate window was last placed

    // A clock given in the options replaces the steady clock, so step lengths and pacing follow
    // it.
    std::chrono::steady_clock::time_point Now() const {
        return options.clock ? options.clock() : std::chrono::steady_clock::now();
    }

    // Brings the engine's resolution, the pointer scaling and the DPI in line with the window.
    // Runs at opening and on each size change.
    void UpdateSizes() {
        int pw = 0, ph = 0, ww = 0, wh = 0;
        SDL_GetRendererOutputSize(renderer, &pw, &ph);
        SDL_GetWindowSize(window, &ww, &wh);
        // With no output area the last good sizes stay in force.
        if (pw <= 0 || ph <= 0)
            return;
        if (pw != graphics::Screen::width() || ph != graphics::Screen::height()) {
            graphics::Screen::SetResolution(pw, ph);
        }
        input.SetSizes({float(pw), float(ph)}, {float(ww), float(wh)});
        // The display's density in window points, turned into frame pixels (they differ on high-DPI screens).
        float ddpi = 0;
        // At 96 dpi, a window 1280 points wide with 2560 pixels of output reports 192.
        if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window), &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
            engine::Input::SetScreenDpi(ww > 0 ? ddpi * float(pw) / float(ww) : ddpi);
    }

    void Present() {
        const graphics::Surface& frame = graphics::Screen::frame();
        frame.Flush();
        const uint64_t version = graphics::Renderer::screenVersion();
        bool stale = version != uploadedVersion;
        bool whole = version != uploadedVersion + 1;
        if (!texture || textureW != frame.width() || textureH != frame.height()) {
            if (texture)
                SDL_DestroyTexture(texture);
            texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, frame.width(),
                                        frame.height());
            textureW = frame.width();
            textureH = frame.height();
            stale = whole = true;
        }
        // A frame the renderer kept as it was is already on the texture; after the frame the texture holds, only
        // the rows that changed go up.
        uploadedPixels = 0;
        if (texture && stale) {
            const auto* pixels = reinterpret_cast<const uint8_t*>(frame.data());
            const graphics::PixelRect all{0, 0, frame.width(), frame.height()};
            for (const graphics::PixelRect& changed :
                 whole ? std::vector<graphics::PixelRect>{all} : graphics::Renderer::screenChanges()) {
                const graphics::PixelRect r = changed.Intersect(all);
                if (r.empty())
                    continue;
                const SDL_Rect rect{r.x, r.y, r.width, r.height};
                SDL_UpdateTexture(texture, &rect, pixels + size_t(r.y) * frame.stride() + size_t(r.x) * 4,
                                  frame.stride());
                uploadedPixels += r.area();
            }
            uploadedVersion = version;
        }
        SDL_RenderClear(renderer);
        if (texture)
            SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
    }

    // Keeps the windowed size (full screen keeps the size to come back to).
    void NoteSize() {
        if (SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP))
            return;
        SDL_GetWindowSize(window, &placement.width, &placement.height);
    }

    // Places the input method's candidate window at the field being typed into, when that moved.
    void PlaceTextInput() {
        const std::optional<engine::Rect> field = engine::Input::textInputRect();
        if (!field) {
            textInputRect.reset();
            return;
        }
        SDL_Rect r = input.ToWindow(*field);
        if (textInputRect && textInputRect->x == r.x && textInputRect->y == r.y && textInputRect->w == r.w &&
            textInputRect->h == r.h)
            return;
        textInputRect = r;
        SDL_SetTextInputRect(&r);
    }

    // Tells the engine whether the user works by touch and whether a physical keyboard is there.
    void ReportInputDevices() {
        engine::Input::SetTouchInUse(input.fingerSeen() || touchScreens > 0);
        engine::Input::SetKeyboardPresent(input.keySeen() || keyboardListed);
    }

    // Whether a capturing host should show a frame now: one period of the target frame rate has passed.
    bool DisplayDue() {
        const int fps = engine::Application::targetFrameRate();
        const auto period = std::chrono::microseconds(1000000 / (fps > 0 ? fps : 60));
        const auto now = Now();
        if (now - lastShown < period)
            return false;
        lastShown = now;
        return true;
    }

    // Waits out the rest of the frame when a target frame rate is set (vsync paces the rest).
    void Pace() {
        const int fps = engine::Application::targetFrameRate();
        if (fps > 0) {
            const auto period = std::chrono::microseconds(1000000 / fps);
            const auto due = lastFrame + period;
            const auto now = Now();
            if (due > now) {
                SDL_Delay(
                    static_cast<Uint32>(std::chrono::duration_cast<std::chrono::milliseconds>(due - now).count()));
            }
        }
        lastFrame = Now();
    }
};

namespace {
// The app's square icon from the content folder as the window icon, when it is there.
void SetIcon(SDL_Window* window) {
    const auto file = engine::Application::streamingAssetsPath() / "ui" / "app-icon.svg";
    auto bytes = engine::Files::ReadAll(file, 4u << 20);
    if (!bytes)
        return;
    graphics::DecodedImage image;
    std::string error;
    if (!graphics::SvgCodec::Decode(*bytes, image, error, 128, 128))
        return;
    // SDL wants rows from the top; decoded pixels start at the bottom row.
    std::vector<engine::Color32> top(image.pixels.size());
    for (int y = 0; y < image.height; ++y) {
        std::memcpy(top.data() + size_t(y) * image.width,
                    image.pixels.data() + size_t(image.height - 1 - y) * image.width, size_t(image.width) * 4);
    }
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(top.data(), image.width, image.height, 32, image.width * 4,
                                                           SDL_PIXELFORMAT_RGBA32);
    if (!icon)
        return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}
}  // namespace

WindowHost::WindowHost(WindowOptions options) : mImpl(std::make_unique<Impl>()) {
    mImpl->options = std::move(options);
    mImpl->lastFrame = mImpl->Now();
}

// Tears down in reverse order of creation: the texture belongs to the renderer and the renderer to
// the window. The null checks let it follow an Open that failed halfway or was never called.
WindowHost::~WindowHost() {
    Impl& m = *mImpl;
    if (m.window && SDL_IsTextInputActive())
        SDL_StopTextInput();
    if (m.texture)
        SDL_DestroyTexture(m.texture);
    if (m.renderer)
        SDL_DestroyRenderer(m.renderer);
    if (m.window)
        SDL_DestroyWindow(m.window);
    if (m.videoInit)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // The last SDL user also releases SDL's own helpers (its D-Bus connection among them).
    if (m.videoInit && SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
        SDL_Quit();
}

bool WindowHost::Open(std::string& error) {
    Impl& m = *mImpl;
    if (m.window)
        return true;
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    const bool chosen = requested && *requested;
    if (!chosen && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY")) {
        error = "no display is available (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return false;
    }
    // The names by which the desktop matches the window to the app's launcher (StartupWMClass, the app id).
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", "comic-maker", 0);
    SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", "org.quillmoor.ComicMaker", 0);
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    // The software renderer must not quietly put a GPU renderer behind the window surface.
    if (m.options.softwareRenderer)
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display is available (") + SDL_GetError() + ")";
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
            SDL_Quit();
        return false;
    }
    m.videoInit = true;
    // SDL falls back to drivers that show nothing; only a driver asked for by name may be one of those.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!chosen && driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        error = std::string("no display is available (only SDL's ") + driver + " video driver started)";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        m.videoInit = false;
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
            SDL_Quit();
        return false;
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (m.options.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    m.placement.width = std::max(m.options.width, WindowPlacement::kMinWidth);
    m.placement.height = std::max(m.options.height, WindowPlacement::kMinHeight);
    m.placement.fullScreen = m.options.fullscreen;
    m.window = SDL_CreateWindow(m.options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                m.placement.width, m.placement.height, flags);
    if (!m.window) {
        error = std::string("the window could not be opened (") + SDL_GetError() + ")";
        return false;
    }
    SDL_SetWindowMinimumSize(m.window, WindowPlacement::kMinWidth, WindowPlacement::kMinHeight);
    Uint32 rflags = m.options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    if (!m.options.softwareRenderer) {
        m.renderer = SDL_CreateRenderer(m.window, -1, rflags | SDL_RENDERER_ACCELERATED);
        if (!m.renderer)
            m.renderer = SDL_CreateRenderer(m.window, -1, rflags);
    }
    if (!m.renderer)
        m.renderer = SDL_CreateRenderer(m.window, -1, SDL_RENDERER_SOFTWARE);
    if (!m.renderer) {
        error = std::string("no renderer for the window (") + SDL_GetError() + ")";
        return false;
    }
    SetIcon(m.window);
    SDL_StartTextInput();
    m.keyboardListed = InputDevices::PhysicalKeyboard().value_or(true);
    m.touchScreens = InputDevices::TouchScreens();
    m.UpdateSizes();
    graphics::ImageDecoder::RegisterLoaders();
    return true;
}

bool WindowHost::isOpen() const {
    return mImpl->window != nullptr;
}
int64_t WindowHost::uploadedPixels() const {
    return mImpl->uploadedPixels;
}

std::vector<uint32_t> WindowHost::ShownPixels() const {
    const Impl& m = *mImpl;
    int w = 0, h = 0;
    if (!m.renderer || SDL_GetRendererOutputSize(m.renderer, &w, &h) != 0 || w <= 0 || h <= 0)
        return {};
    std::vector<uint32_t> pixels(size_t(w) * h);
    if (SDL_RenderReadPixels(m.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4) != 0)
        return {};
    return pixels;
}

int WindowHost::windowWidth() const {
    int w = 0;
    if (mImpl->window)
        SDL_GetWindowSize(mImpl->window, &w, nullptr);
    return w;
}
int WindowHost::windowHeight() const {
    int h = 0;
    if (mImpl->window)
        SDL_GetWindowSize(mImpl->window, nullptr, &h);
    return h;
}
bool WindowHost::fullScreen() const {
    return mImpl->placement.fullScreen;
}

bool WindowHost::SetFullScreen(bool on) {
    Impl& m = *mImpl;
    if (!m.window)
        return false;
    if (on == m.placement.fullScreen)
        return true;
    if (SDL_SetWindowFullscreen(m.window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        engine::Debug::LogWarning(std::string("The window cannot switch full screen: ") + SDL_GetError());
        return false;
    }
    m.placement.fullScreen = on;
    if (!on)
        SDL_SetWindowSize(m.window, m.placement.width, m.placement.height);
    m.UpdateSizes();
    if (m.options.rememberPlacement)
        m.placement.Remember();
    return true;
}

void WindowHost::SetBeforeFrame(std::function<void()> fn) {
    mImpl->before = std::move(fn);
}
void WindowHost::SetAfterFrame(std::function<void()> fn) {
    mImpl->after = std::move(fn);
}

bool WindowHost::RunFrame() {
    Impl& m = *mImpl;
    if (!m.window || m.quit)
        return false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT)
            m.quit = true;
        if (e.type == SDL_WINDOWEVENT) {
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    m.UpdateSizes();
                    m.NoteSize();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    engine::Application::SendFocus(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    engine::Application::SendFocus(false);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    engine::Application::SendPause(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    engine::Application::SendPause(false);
                    break;
                default:
                    break;
            }
        }
        m.input.Handle(e);
    }
    if (m.quit)
        return false;
    m.ReportInputDevices();
    engine::Input::SetFrame(m.input.TakeFrame());
    if (WindowPlacement::ToggleRequested())
        SetFullScreen(!m.placement.fullScreen);
    if (m.before)
        m.before();
    const auto now = m.Now();
    const float delta = m.stepped ? std::chrono::duration<float>(now - m.lastStep).count() : 1.0f / 60.0f;
    m.lastStep = now;
    m.stepped = true;
    // While a recording captures frames at a fixed step, frames run as fast as the recorder takes them and the
    // window shows the latest one at the target frame rate; the frames in between are not drawn for the screen.
    const bool capturing = engine::Time::captureFramerate() > 0;
    const bool show = !capturing || m.DisplayDue();
    const std::function<void()> render = [] { graphics::Renderer::RenderFrame(); };
    engine::World::Get().Step(delta > 0 ? delta : 1.0f / 60.0f, show ? render : std::function<void()>());
    if (show)
        m.Present();
    m.PlaceTextInput();
    if (m.after)
        m.after();
    if (!capturing)
        m.Pace();
    if (engine::Application::quitRequested())
        m.quit = true;
    return !m.quit;
}

int WindowHost::Run(int maxFrames) {
    for (int frame = 0; maxFrames <= 0 || frame < maxFrames; ++frame) {
        if (!RunFrame())
            break;
    }
    if (mImpl->quit)
        engine::Application::NotifyQuit();
    if (mImpl->window && mImpl->options.rememberPlacement)
        mImpl->placement.Remember();
    return 0;
}

int WindowHost::RunApp(WindowOptions options, const std::function<void()>& start) {
    WindowHost host(std::move(options));
    std::string error;
    if (!host.Open(error)) {
        std::fprintf(stderr, "Quillmoor Comic Maker: %s; start it with --headless to run without a window.\n",
                     error.c_str());
        return 1;
    }
    // Sound goes to the default playback device; without one the app runs silent.
    std::string audioError;
    // The numeric value of the speaker mode serves as the channel count.
    int channels = static_cast<int>(audio::AudioSettings::speakerMode());
    if (auto device = SdlAudioDevice::Open(audio::AudioSettings::outputSampleRate(), channels, audioError)) {
        audio::AudioSettings::SetOutput(device);
    } else {
        engine::Debug::LogWarning("No sound: " + audioError);
    }
    // The window and the sound output are set up by now, so `start` can rely on the screen size.
    if (start)
        start();
    int status = host.Run();
    // Disconnects the sound while the host still exists; the host's destructor, which may shut SDL
    // down, runs on return.
    audio::AudioSettings::SetOutput(nullptr);
    return status;
}

}  // namespace window
