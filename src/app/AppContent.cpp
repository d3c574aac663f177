#include "app/AppContent.h"

#include "analytics/KorvelTracking.h"
#include "core/QuillmoorComicMakerApp.h"
#include "core/StartupServices.h"
#include "platform/ar/ArSdk.h"
#include "platform/engine/Application.h"
#include "platform/graphics/ImageDecoder.h"

namespace {

// The marker recognition reads the copy of the marker database that start-up puts into the data folder.
void StartMarkerRecognition() {
    ar::ArSdkOptions options;
    options.databaseFolder = engine::Application::persistentDataPath() / QuillmoorComicMakerApp::MARKER_FOLDER;
    options.databaseName = "QuillmoorComicStudio";
    ar::ArSdk::Start(options);
}

}  // namespace

void RegisterAppContent() {
    graphics::ImageDecoder::RegisterLoaders();
    KorvelTracking::OnRuntimeInitialization();
    if (!StartupServices::startArSdk)
        StartupServices::startArSdk = StartMarkerRecognition;
    RegisterAppTemplates();
    RegisterAppScenes();
}
