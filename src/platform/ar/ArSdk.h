#pragma once
// The marker SDK's entry point: Start loads the marker database and creates the AR camera object (kept across
// scene changes) with its marker manager; the app then reaches the manager and the camera's focus through here.
// Before Start, or after Stop, there is no manager and nothing is detected.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/ar/FocusMode.h"
#include "platform/ar/IFrameSource.h"
#include "platform/ar/TagDetector.h"

namespace ar {

class ArCamera;
class MarkerManager;

struct ArSdkOptions {
    std::filesystem::path databaseFolder;  // where "<databaseName>.xml" and ".dat" are
    std::string databaseName;
    std::shared_ptr<IFrameSource> source;  // may be given later with SetFrameSource
    TagDetector::Settings detector;
};

class ArSdk {
public:
    // Starts the SDK. Calling it again while it runs on the same database changes nothing (it only takes the
    // frame source when it had none); another database is loaded in place of the first. Logs the database's
    // problems; a database that accepts no id still starts, and then reports nothing.
    static void Start(const ArSdkOptions& options);
    static bool IsStarted();
    static void Stop();

    // The tracker, or nullptr before Start.
    static MarkerManager* GetMarkerManager();
    // The AR camera, or nullptr before Start.
    static ArCamera* GetCamera();

    // The camera the SDK reads; kept for the next Start when the SDK is not running.
    static void SetFrameSource(std::shared_ptr<IFrameSource> source);
    // The AR camera device's focus mode; false when the device has no such control (the mode is still kept).
    static bool SetFocusMode(FocusMode mode);
};

}  // namespace ar
