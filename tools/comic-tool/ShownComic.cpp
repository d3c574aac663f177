#include "ShownComic.h"

#include <unistd.h>

#include <string>

#include "comic/ComicFile.h"
#include "comic/ComicManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/HeadlessHost.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Resources.h"
#include "platform/engine/World.h"
#include "platform/graphics/ImageDecoder.h"
#include "presentation/ComicBook.h"

namespace fs = std::filesystem;

ShownComic::ShownComic(const fs::path& file) : mComic(ComicFile::Read(file)) {
    mScratch = fs::temp_directory_path() / ("comic-tool-" + std::to_string(::getpid()));
    fs::remove_all(mScratch);
    fs::create_directories(mScratch);
    const int id = mComic->coverData->id;
    engine::Debug::SetVerbose(false);
    engine::Application::SetPersistentDataPath(mScratch);
    engine::PlayerPrefs::UseFile(mScratch / "settings.txt");
    graphics::ImageDecoder::RegisterLoaders();
    ComicManager::RegisterTemplate();
    engine::Object::Instantiate(engine::Resources::Load<engine::GameObject>("ComicManager"));
    ComicManager* manager = ComicManager::Instance();
    fs::copy_file(file, ComicManager::ComicPath(id), fs::copy_options::overwrite_existing);
    manager->GetList().entries.push_back(mComic->coverData);
    manager->LoadComic(id);
    engine::HeadlessHost host;
    host.RunFrames(2);  // the views take their first ticks: pages gathered, colours and texts settled
}

ShownComic::~ShownComic() {
    engine::World::Get().Reset();
    std::error_code ec;
    fs::remove_all(mScratch, ec);
}

const ComicData& ShownComic::comic() const {
    if (ComicManager::IsInstantiated() && ComicManager::Instance()->currentComic())
        return *ComicManager::Instance()->currentComic();
    return *mComic;
}

ComicBook* ShownComic::book() const {
    ComicManager* manager = ComicManager::IsInstantiated() ? ComicManager::Instance() : nullptr;
    if (!manager || !manager->currentComic() || !manager->comicObject)
        return nullptr;
    return manager->comicObject->GetComponent<ComicBook>();
}
