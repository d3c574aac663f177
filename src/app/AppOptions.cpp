/*
 * Declares the app's command line with CLI11 and parses it straight into the caller's AppOptions.
 * Each option is bound to a field by reference, so a field whose option is absent keeps the value
 * the caller gave it. The result of the parse is returned unchanged.
 */
#include "app/AppOptions.h"

#include "app/CommandLine.h"
#include "platform/camera/Cameras.h"

std::optional<int> ParseAppOptions(int argc, const char* const* argv, AppOptions& o) {
    CLI::App app("Quillmoor Comic Maker: children make picture comics about their toys.", "comic-maker");
    CommandLine::Prepare(app);
    app.footer("Exit status: 0 done, 1 failed, 2 a command line that is wrong. See comic-maker(1).");
    app.add_option("--data-dir", o.dataDir,
                   "the folder of the comics and settings (default: QCM_DATA_DIR, else "
                   "$XDG_DATA_HOME/quillmoor-comic-maker)")
        ->type_name("DIR")
        ->check(CommandLine::NotEmpty());
    app.add_option("--camera", o.camera,
                   "auto (the first webcam, else the synthetic one), none, synthetic, file:PATH (a picture or a "
                   "video) or a device such as /dev/video0")
        ->type_name("CAMERA")
        ->check(CLI::Validator(
            [](std::string& value) {
                // CLI11 takes an empty string from a validator as acceptance and other text as the
                // error message, so the reason a selection is refused reaches the user.
                std::string error;
                return camera::Cameras::IsValidSelection(value, error) ? std::string() : error;
            },
            "", "CAMERA"));
    app.add_flag("--fullscreen", o.fullscreen,
                 "start in full screen (F11 or Alt+Enter switches; the window otherwise opens as it was left)");
    CLI::Option* size = CommandLine::AddSize(app, "--size", o.width, o.height, 64, 8192,
                                             "the window's size (default: as it was left, else 1280x960)");
    app.add_flag("--on-screen-keyboard", o.onScreenKeyboard, "text entry always shows the app's own keyboard");
    // Kept as a pointer because the script, quit-after and screenshot options need it:
    // "--quit-after 5" without "--headless" is a parse error.
    CLI::Option* headless = app.add_flag("--headless", o.headless, "run without a window (for scripts and tests)");
    app.add_option("--script", o.script, "with --headless: drive the app by the steps in FILE")
        ->type_name("FILE")
        ->check(CommandLine::NotEmpty())
        ->needs(headless);
    app.add_option("--quit-after", o.quitAfter, "with --headless: end after SECONDS of game time")
        ->type_name("SECONDS")
        ->check(CLI::PositiveNumber)
        ->needs(headless);
    app.add_option("--screenshot", o.screenshot, "with --headless: write the last frame to PATH as PNG")
        ->type_name("PATH")
        ->check(CommandLine::NotEmpty())
        ->needs(headless);
    std::optional<int> status = CommandLine::Parse(app, argc, argv);
    // Read after the parse, since the count is zero before it. It tells an explicit size from
    // none, even when the size asked for equals the default.
    o.sizeGiven = size->count() > 0;
    return status;
}
