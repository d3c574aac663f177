#include "app/AppContent.h"

#include "analytics/KorvelTracking.h"
#include "core/QuillmoorComicMakerApp.h"
#include "core/StartupServices.h"
#include "platform/ar/ArSdk.h"
#include "platform/ar/CameraFeed.h"
#include "platform/camera/Cameras.h"
#include "platform/devices/Permissions.h"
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

}  // namespace

void RegisterAppContent() {
    graphics::ImageDecoder::RegisterLoaders();
    KorvelTracking::OnRuntimeInitialization();
    // The desktop's permission rule: the camera is granted when the chosen camera opens.
    devices::Permissions::SetCameraQuery([] { return camera::Cameras::CanOpen(); });
    if (!StartupServices::isPermissionGranted)
        StartupServices::isPermissionGranted = [](const std::string& aPermission) {
            return devices::Permissions::IsPermissionGranted(aPermission);
        };
    if (!StartupServices::startArSdk)
        StartupServices::startArSdk = StartMarkerRecognition;
    RegisterAppTemplates();
    RegisterAppScenes();
}
