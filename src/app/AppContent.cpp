#include "app/AppContent.h"

#include "analytics/KorvelTracking.h"
#include "core/QuillmoorComicMakerApp.h"
#include "core/StartupServices.h"
#include "platform/ar/ArSdk.h"
#include "platform/ar/CameraFeed.h"
#include "platform/camera/Cameras.h"
#include "platform/engine/Application.h"
#include "platform/graphics/ImageDecoder.h"

namespace {

// The marker recognition reads the copy of the marker database that start-up puts into the data folder.
void StartMarkerRecognition() {
    ar::ArSdkOptions options;
    options.databaseFolder = engine::Application::persistentDataPath() / QuillmoorComicMakerApp::MARKER_FOLDER;
    options.databaseName = "QuillmoorComicStudio";
    options.source = std::make_shared<ar::CameraFeed>();
    ar::ArSdk::Start(options);
}

// The desktop's permission rule: the camera is granted when the chosen camera opens; nothing else is asked.
bool DesktopPermission(const std::string& permission) {
    return permission != QuillmoorComicMakerApp::CAMERA_PERMISSION || camera::Cameras::CanOpen();
}

}  // namespace

void RegisterAppContent() {
    graphics::ImageDecoder::RegisterLoaders();
    KorvelTracking::OnRuntimeInitialization();
    if (!StartupServices::isPermissionGranted)
        StartupServices::isPermissionGranted = DesktopPermission;
    if (!StartupServices::startArSdk)
        StartupServices::startArSdk = StartMarkerRecognition;
    RegisterAppTemplates();
    RegisterAppScenes();
}
