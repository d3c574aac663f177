/*
 * Keeps one process-wide state holding the camera, its frame source and the database identity, and
 * builds or reuses the camera object from it. Start loads the database, then creates the object if
 * needed, then configures the manager, and connects the source last. The other calls look up the
 * camera through the same state and do nothing or return null or false without one.
 */
#include "platform/ar/ArSdk.h"

#include "platform/ar/ArCamera.h"
#include "platform/ar/MarkerManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/World.h"
#include "platform/graphics/Camera.h"

namespace ar {

namespace {

struct State {
    // This reference alone decides whether the SDK counts as running.
    engine::Ref<ArCamera> camera;
    std::shared_ptr<IFrameSource> source;
    std::filesystem::path folder;  // the database the running SDK loaded
    std::string name;
};

State& S() {
    // The hook is registered once, on first use, and gives a reset world a fresh state with no
    // camera, source or database name.
    static const bool hooked = [] {
        engine::World::AddResetHook([] { S() = State{}; });
        return true;
    }();
    (void)hooked;
    static State state;
    return state;
}

}  // namespace

void ArSdk::Start(const ArSdkOptions& options) {
    // Screens ask for the SDK whenever they may need it; a running SDK on the same database stays as it is.
    if (S().camera && S().folder == options.databaseFolder && S().name == options.databaseName) {
        // A source already in use is not replaced here; SetFrameSource does that explicitly.
        if (!S().source && options.source)
            SetFrameSource(options.source);
        return;
    }
    S().folder = options.databaseFolder;
    S().name = options.databaseName;
    MarkerDatabase database = MarkerDatabase::Load(options.databaseFolder, options.databaseName);
    for (const std::string& e : database.errors())
        engine::Debug::LogWarning("AR: " + e);
    if (database.empty())
        engine::Debug::LogError("AR: the marker database " + (options.databaseFolder / options.databaseName).string() +
                                " accepts no marker; scans will find nothing.");
    // Options without a source leave one set earlier in place, so SetFrameSource may be called
    // before Start.
    if (options.source)
        S().source = options.source;

    ArCamera* camera = S().camera.get();
    // When another database is loaded, the existing object stays, and pointers to its manager and
    // camera remain usable.
    if (!camera) {
        engine::GameObject* go = engine::GameObject::Create("ARCamera");
        engine::Object::DontDestroyOnLoad(go);
        auto* view = go->AddComponent<graphics::Camera>();
        view->depth = -100;  // below every other camera
        // An empty mask keeps scene objects out of this view, leaving the clear colour and the
        // picture drawn by the ArCamera pass.
        view->cullingMask = 0;
        view->clearFlags = graphics::CameraClearFlags::SolidColor;
        view->backgroundColor = engine::Color::black();
        // Matches ArCamera's initially hidden background; SetBackgroundVisible switches both
        // together.
        view->SetEnabled(false);
        go->AddComponent<MarkerManager>();
        camera = go->AddComponent<ArCamera>();
        S().camera = camera;
    }
    auto* markers = camera->GetComponent<MarkerManager>();
    // The database is moved away here, so the log line below counts ids through the manager.
    markers->SetDatabase(std::move(database));
    markers->SetDetectorSettings(options.detector);
    camera->SetFrameSource(S().source);
    engine::Debug::Log("AR: started with " + std::to_string(markers->database().ids().size()) + " markers.");
}

bool ArSdk::IsStarted() {
    return static_cast<bool>(S().camera);
}

void ArSdk::Stop() {
    if (ArCamera* camera = S().camera.get())
        engine::Object::Destroy(camera->gameObject());
    // Source and database name survive, but without a camera the next Start runs in full, even for
    // the same database.
    S().camera = nullptr;
}

MarkerManager* ArSdk::GetMarkerManager() {
    ArCamera* camera = S().camera.get();
    return camera ? camera->GetComponent<MarkerManager>() : nullptr;
}

ArCamera* ArSdk::GetCamera() {
    return S().camera.get();
}

void ArSdk::SetFrameSource(std::shared_ptr<IFrameSource> source) {
    // Stored even when no camera exists, which is how it reaches a later Start.
    S().source = source;
    if (ArCamera* camera = S().camera.get())
        camera->SetFrameSource(std::move(source));
}

// The camera component holds the mode, so before Start this returns false and stores nothing.
bool ArSdk::SetFocusMode(FocusMode mode) {
    ArCamera* camera = S().camera.get();
    return camera && camera->SetFocusMode(mode);
}

}  // namespace ar
