#include "presentation/PhotoPrefetch.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <string>
#include <thread>

#include "platform/graphics/PngCodec.h"

namespace {

struct Waiting {
    const uint8_t* bytes;  // the photo as it was decoded; a record whose photo changed since is not served
    size_t size;
    graphics::DecodedImage image;
};

// Keyed by the record itself, not its address: a record freed and another made at the same address never match.
using PhotoMap = std::map<std::weak_ptr<const ComicPanelData>, Waiting, std::owner_less<>>;

PhotoMap& Photos() {
    static PhotoMap photos;
    return photos;
}

}  // namespace

void PhotoPrefetch::Decode(const std::vector<std::shared_ptr<ComicPanelData>>& records) {
    std::vector<std::shared_ptr<const ComicPanelData>> todo;
    for (const auto& r : records) {
        // Only PNG photos (what the app stores) are decoded off the main thread; anything else is left to the
        // panel, whose decoders may use libraries that must stay on one thread.
        if (r && r->HasPhoto() && graphics::PngCodec::IsPng(*r->pixels))
            todo.push_back(r);
    }
    std::vector<graphics::DecodedImage> images(todo.size());
    std::vector<char> decoded(todo.size(), 0);
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < todo.size(); i = next++) {
            std::string error;
            decoded[i] = graphics::PngCodec::Decode(*todo[i]->pixels, images[i], error) ? 1 : 0;
        }
    };
    const size_t threads =
        std::min<size_t>(todo.size(), std::max(1u, std::min(4u, std::thread::hardware_concurrency())));
    std::vector<std::thread> pool;
    for (size_t t = 1; t < threads; ++t)
        pool.emplace_back(work);
    work();
    for (auto& t : pool)
        t.join();
    for (size_t i = 0; i < todo.size(); ++i) {
        // A photo that cannot be decoded is left to the panel, which says so.
        if (decoded[i])
            Photos()[todo[i]] = {todo[i]->pixels->data(), todo[i]->pixels->size(), std::move(images[i])};
    }
}

bool PhotoPrefetch::Take(const std::shared_ptr<const ComicPanelData>& record, graphics::DecodedImage& out) {
    if (!record)
        return false;
    auto it = Photos().find(record);
    if (it == Photos().end())
        return false;
    const bool same =
        record->HasPhoto() && record->pixels->data() == it->second.bytes && record->pixels->size() == it->second.size;
    if (same)
        out = std::move(it->second.image);
    Photos().erase(it);
    return same;
}

void PhotoPrefetch::Clear() {
    Photos().clear();
}
