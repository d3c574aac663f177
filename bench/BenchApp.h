#pragma once
// The start the screen benchmarks share: the whole app on a headless host, from an empty data folder of its own,
// with no camera (the marker scan would take a core of its own), run until its screens and comic manager are up.
#include <filesystem>
#include <string>

#include "app/AppStart.h"
#include "comic/ComicManager.h"
#include "platform/camera/Cameras.h"
#include "platform/engine/Application.h"
#include "platform/engine/HeadlessHost.h"
#include "platform/engine/World.h"
#include "screens/ScreenManager.h"

namespace bench {

// Starts the app with its data in "<temporary folder>/<folder>" and lets it settle for a second of frames.
inline void StartAppWithoutCamera(engine::HeadlessHost& host, const std::string& folder) {
    engine::World::Get().Reset();
    const auto data = std::filesystem::temp_directory_path() / folder;
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    engine::Application::SetPersistentDataPath(data);
    std::string error;
    camera::Cameras::Configure(camera::Cameras::kNone, error);
    StartApp();
    for (int i = 0; i < 600 && !(ScreenManager::IsInstantiated() && ComicManager::IsInstantiated()); ++i)
        host.Frame();
    host.RunFrames(60);
}

}  // namespace bench
