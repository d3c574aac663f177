#include "app/AppOptions.h"

#include <cstdio>

#include "platform/camera/Cameras.h"

bool ParseAppOptions(const std::vector<std::string>& args, AppOptions& o, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "-h" || a == "--help") {
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--on-screen-keyboard") {
            o.onScreenKeyboard = true;
        } else if (a == "--data-dir") {
            if (!value(v))
                return false;
            o.dataDir = v;
        } else if (a == "--camera") {
            if (!value(o.camera) || !camera::Cameras::IsValidSelection(o.camera, error))
                return false;
        } else if (a == "--script") {
            if (!value(v))
                return false;
            o.script = v;
        } else if (a == "--screenshot") {
            if (!value(v))
                return false;
            o.screenshot = v;
        } else if (a == "--quit-after") {
            if (!value(v))
                return false;
            try {
                o.quitAfter = std::stod(v);
            } catch (...) {
                error = "--quit-after takes seconds, not '" + v + "'";
                return false;
            }
        } else if (a == "--size") {
            if (!value(v))
                return false;
            int w = 0, h = 0;
            if (std::sscanf(v.c_str(), "%dx%d", &w, &h) != 2 || w < 64 || h < 64 || w > 8192 || h > 8192) {
                error = "--size takes WIDTHxHEIGHT (64 to 8192), not '" + v + "'";
                return false;
            }
            o.width = w;
            o.height = h;
            o.sizeGiven = true;
        } else {
            error = "unknown option '" + a + "'";
            return false;
        }
    }
    if (!o.headless && (!o.script.empty() || !o.screenshot.empty() || o.quitAfter > 0)) {
        error = "--script, --screenshot and --quit-after go with --headless";
        return false;
    }
    return true;
}

const char* AppUsage() {
    return "usage: comic-maker [--data-dir DIR] [--camera auto|none|synthetic|file:PATH|/dev/videoN]\n"
           "                   [--fullscreen] [--size WxH] [--on-screen-keyboard]\n"
           "       comic-maker --headless [--script FILE] [--quit-after SECONDS] [--screenshot PATH] [--size WxH]\n"
           "                   [--on-screen-keyboard]\n";
}
