/*
 * Shows one saved comic through the comic manager without touching the app's data. The constructor
 * points the engine's data path and preferences at a scratch folder, copies the comic in, lets the
 * manager load it and runs two frames. The accessors then read from the manager, and the
 * destructor resets the engine's world.
 */
#include "ShownComic.h"

#include <stdexcept>

#include "comic/ComicFile.h"
#include "comic/ComicManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Files.h"
#include "platform/engine/HeadlessHost.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Resources.h"
#include "platform/engine/World.h"
#include "platform/graphics/ImageDecoder.h"
#include "presentation/ComicBook.h"

namespace fs = std::filesystem;

ShownComic::ShownComic(const fs::path& file, const std::string& prefix) : mComic(ComicFile::Read(file)) {
    auto bytes = engine::Files::ReadAll(file);
    if (!bytes)
        throw std::runtime_error("cannot read " + file.string());
    const int id = mComic->coverData->id;
    engine::Debug::SetVerbose(false);
    mScratch = std::make_unique<ScratchFolder>(fs::temp_directory_path(), prefix);
    engine::Application::SetPersistentDataPath(mScratch->path());
    engine::PlayerPrefs::UseFile(mScratch->path() / "settings.txt");
    graphics::ImageDecoder::RegisterLoaders();
    ComicManager::RegisterTemplate();
    engine::Object::Instantiate(engine::Resources::Load<engine::GameObject>("ComicManager"));
    ComicManager* manager = ComicManager::Instance();
    // The file's own bytes go in unparsed, under the file name ComicPath gives for this id, and
    // before LoadComic(id) is called.
    mScratch->Add(ComicManager::ComicPath(id).filename().string(), *bytes);
    manager->GetList().entries.push_back(mComic->coverData);
    manager->LoadComic(id);
    engine::HeadlessHost host;
    host.RunFrames(2);  // the views take their first ticks: pages gathered, colours and texts settled
}

ShownComic::~ShownComic() {
    // Runs before the members are destroyed, so mScratch still exists while the world is torn
    // down.
    engine::World::Get().Reset();
}

const ComicData& ShownComic::comic() const {
    if (ComicManager::IsInstantiated() && ComicManager::Instance()->currentComic())
        return *ComicManager::Instance()->currentComic();
    // Falls back to the constructor's own reading, so the reference is tied to this object's
    // lifetime.
    return *mComic;
}

ComicBook* ShownComic::book() const {
    ComicManager* manager = ComicManager::IsInstantiated() ? ComicManager::Instance() : nullptr;
    if (!manager || !manager->currentComic() || !manager->comicObject)
        return nullptr;
    return manager->comicObject->GetComponent<ComicBook>();
}
