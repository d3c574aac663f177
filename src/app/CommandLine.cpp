/*
 * Sets up CLI11 parsers in one shared way and turns the outcome of a parse into an optional exit
 * status. Prepare installs the formatter and the flags that Parse later meets as exceptions, so it
 * has to run first. Parsing state lives in the caller's CLI::App, and size options write straight
 * into the caller's variables. Wrong values raise CLI11 errors, which Parse reports in one place
 * together with the usage of the command they belong to.
 */
#include "app/CommandLine.h"

#include <SDL.h>
#include <cairo.h>
#include <curl/curl.h>
#include <fontconfig/fontconfig.h>
#include <jpeglib.h>
#include <librsvg/rsvg.h>
#include <openssl/crypto.h>
#include <pango/pango.h>
#include <png.h>
#include <spng.h>
#include <zlib.h>
#include <cstdio>  // before jpeglib.h, which needs FILE

#include <libdeflate.h>
#include <charconv>
#include <nlohmann/json.hpp>

#include "platform/engine/Application.h"
#include "platform/video/Mp4Writer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace CommandLine {

namespace {

// The deepest command the parser reached, for the usage line of an error.
const CLI::App* Reached(const CLI::App& app) {
    // get_subcommands() without arguments lists the subcommands that were parsed, not those
    // defined. The first one is followed down, and a command with none below it is the answer.
    for (const CLI::App* sub : app.get_subcommands())
        return Reached(*sub);
    return &app;
}

// Walks up through the parents and puts each name in front, so a command "pack" under "tool"
// becomes "tool pack".
std::string FullName(const CLI::App* app) {
    std::string name = app->get_name();
    for (const CLI::App* parent = app->get_parent(); parent; parent = parent->get_parent())
        name = parent->get_name() + " " + name;
    return name;
}

// FFmpeg packs a version into one integer, eight bits each for minor and micro: 0x3C1F66 gives
// "60.31.102".
std::string Dotted(unsigned version) {
    return std::to_string(AV_VERSION_MAJOR(version)) + "." + std::to_string(AV_VERSION_MINOR(version)) + "." +
           std::to_string(AV_VERSION_MICRO(version));
}

// Help that shows an option's value by its placeholder alone ("--size WxH"), without CLI11's notes on types,
// checks and requirements: the descriptions say those in words.
class HelpFormatter : public CLI::Formatter {
public:
    // Positionals and flags (type size 0) take no placeholder.
    std::string make_option_opts(const CLI::Option* option) const override {
        if (option->get_positional() || option->get_type_size() == 0)
            return "";
        const std::string type = option->get_type_name();
        // CLI11 appends the descriptions of checks after a colon, so "DIR:NOT_EMPTY" is cut to
        // "DIR". Without a colon the whole name stays.
        return type.empty() ? "" : " " + type.substr(0, type.find(':'));
    }
};

// Two steps are needed: the outer macro expands its argument before the inner one quotes it. With
// one step the text would be the macro's name, not its value.
#define QCM_STRING(x) QCM_STRING2(x)
#define QCM_STRING2(x) #x

}  // namespace

void Prepare(CLI::App& app) {
    auto help = std::make_shared<HelpFormatter>();
    help->label("Usage", "usage");
    help->column_width(28);
    app.formatter(help);
    // The name is copied here, so the app must be named before Prepare. The version text itself is
    // built only when the flag is met.
    app.set_version_flag(
        "--version", [name = app.get_name()] { return VersionText(name); },
        "print the version of the program and of its libraries, then exit");
    app.set_help_flag("-h,--help", "print this help, then exit");
    // Keeps an argument such as "/name" from being read as an option on Windows, where CLI11
    // allows that by default.
    app.allow_windows_style_options(false);
}

// The help and version exceptions derive from ParseError, so their handlers must stand before the
// general one, or --help would end with status 2.
std::optional<int> Parse(CLI::App& app, int argc, const char* const* argv) {
    try {
        app.parse(argc, argv);
        return std::nullopt;
    } catch (const CLI::CallForHelp&) {
        std::fputs(app.help().c_str(), stdout);
        return kDone;
    } catch (const CLI::CallForAllHelp&) {
        std::fputs(app.help("", CLI::AppFormatMode::All).c_str(), stdout);
        return kDone;
    } catch (const CLI::CallForVersion& e) {
        std::printf("%s\n", e.what());
        return kDone;
    } catch (const CLI::ParseError& e) {
        const CLI::App* reached = Reached(app);
        const std::string name = FullName(reached);
        HelpFormatter usage;
        usage.label("Usage", "usage");
        std::fprintf(stderr, "%s: %s\n%sRun '%s --help' for more.\n", name.c_str(), e.what(),
                     usage.make_usage(reached, name).c_str(), name.c_str());
        return kUsage;
    }
}

// Reads "640x480" as a number, an "x" and a number that reaches the end of the text.
// std::from_chars skips no spaces and takes no plus sign, but it does accept a minus, hence the
// separate checks for it. A number too large for int sets an error code and is refused.
bool ParseSize(const std::string& text, int minSide, int maxSide, int& width, int& height) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    int w = 0, h = 0;
    const auto first = std::from_chars(begin, end, w);
    if (first.ec != std::errc() || first.ptr == begin || first.ptr == end || *first.ptr != 'x' || *begin == '-')
        return false;
    const char* second = first.ptr + 1;
    const auto last = std::from_chars(second, end, h);
    if (last.ec != std::errc() || last.ptr != end || second == end || *second == '-')
        return false;
    if (w < minSide || h < minSide || w > maxSide || h > maxSide)
        return false;
    // Written only after every check, so a refused size leaves the caller's values untouched.
    width = w;
    height = h;
    return true;
}

CLI::Option* AddSize(CLI::App& app, const std::string& name, int& width, int& height, int minSide, int maxSide,
                     const std::string& description) {
    const std::string rule = "takes WIDTHxHEIGHT, each side from " + std::to_string(minSide) + " to " +
                             std::to_string(maxSide) + " (for example 640x480)";
    // The callback keeps references to width and height, so both must outlive the parse.
    return app
        .add_option_function<std::string>(
            name,
            [&width, &height, minSide, maxSide, name, rule](const std::string& text) {
                if (!ParseSize(text, minSide, maxSide, width, height))
                    throw CLI::ValidationError(name, rule + ", not '" + text + "'");
            },
            description)
        ->type_name("WxH");
}

const CLI::Validator& NotEmpty() {
    // CLI11 takes an empty result as acceptance and any other text as the error message.
    static const CLI::Validator validator(
        [](std::string& value) { return value.empty() ? std::string("an empty name is not a folder or file") : ""; },
        "", "NOT_EMPTY");
    return validator;
}

std::string VersionText(const std::string& program) {
    SDL_version sdl;
    SDL_GetVersion(&sdl);
    // Fontconfig gives one decimal number: 21402 becomes 2.14.2.
    const int fc = FcGetVersion();
    const std::string encoder = video::Mp4Writer::H264EncoderName();
    std::string text = program + " " + engine::Application::version() + "\n";
    auto line = [&text](const std::string& library, const std::string& version) {
        text += "  " + library + " " + version + "\n";
    };
    line("cairo", cairo_version_string());
    line("pango", pango_version_string());
    line("librsvg", std::to_string(rsvg_major_version) + "." + std::to_string(rsvg_minor_version) + "." +
                        std::to_string(rsvg_micro_version));
    line("fontconfig",
         std::to_string(fc / 10000) + "." + std::to_string(fc / 100 % 100) + "." + std::to_string(fc % 100));
    line("SDL", std::to_string(sdl.major) + "." + std::to_string(sdl.minor) + "." + std::to_string(sdl.patch));
    line("FFmpeg", std::string(av_version_info()) + " (libavcodec " + Dotted(avcodec_version()) + ", libavformat " +
                       Dotted(avformat_version()) + ", libswscale " + Dotted(swscale_version()) + ", libswresample " +
                       Dotted(swresample_version()) + ")");
    line("H.264 encoder", encoder.empty() ? "none found" : encoder);
    line("libspng", spng_version_string());
    line("libpng", png_get_libpng_ver(nullptr));
#ifdef LIBJPEG_TURBO_VERSION
    // A version taken from a macro, as here and for libdeflate, nlohmann-json and CLI11, is that
    // of the headers at build time; calls such as zlibVersion() ask the loaded library.
    line("libjpeg-turbo", QCM_STRING(LIBJPEG_TURBO_VERSION));
#else
    line("libjpeg", std::to_string(JPEG_LIB_VERSION));
#endif
    line("zlib", zlibVersion());
    line("libdeflate", LIBDEFLATE_VERSION_STRING);
    line("libcurl", curl_version_info(CURLVERSION_NOW)->version);
    line("OpenSSL", OpenSSL_version(OPENSSL_VERSION_STRING));
    line("nlohmann-json", std::to_string(NLOHMANN_JSON_VERSION_MAJOR) + "." +
                              std::to_string(NLOHMANN_JSON_VERSION_MINOR) + "." +
                              std::to_string(NLOHMANN_JSON_VERSION_PATCH));
    line("CLI11", CLI11_VERSION);
    // Drops the last line break, since Parse prints the text with one of its own.
    text.pop_back();
    return text;
}

}  // namespace CommandLine
