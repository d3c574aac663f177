// Photos from the computer in the real app, in a home folder of the test's own: picked in "My Pictures" in every
// format a phone writes, and dropped on the window; the saved comic's photos are read back with FFmpeg's tools.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "AppRun.h"
#include "support/PictureFiles.h"
#include "support/TemporaryHome.h"

namespace {

using pictures::Near;

using namespace e2e;
using engine::Color32;

// Each letter adds 6 bits and a byte leaves as soon as 8 are waiting. For "TWFu", T (19) and W
// (22) give 12 bits, 1238; shifted right by 4 that is 77, the letter M, and 4 bits wait for the
// next letter. Characters outside the alphabet, such as line breaks and the closing "=", are
// skipped, and leftover bits at the end are dropped.
std::vector<uint8_t> Base64(const std::string& text) {
    static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::vector<uint8_t> out;
    uint32_t bits = 0;
    int count = 0;
    for (char c : text) {
        const size_t v = alphabet.find(c);
        if (v == std::string::npos)
            continue;
        // Bytes already written stay in the upper bits until they are shifted out; the cast to
        // uint8_t below cuts them off, so they need no clearing.
        bits = bits << 6 | uint32_t(v);
        if ((count += 6) >= 8) {
            count -= 8;
            out.push_back(uint8_t(bits >> count));
        }
    }
    return out;
}

// A PNG as FFmpeg reads it: its size and its pixels, top row first.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    // There is no bounds check: x and y must lie inside width and height, so the tests assert the
    // size before they read pixels. The alpha is fixed at 255 because the rgb24 data has none.
    Color32 At(int x, int y) const {
        const uint8_t* p = rgb.data() + (size_t(y) * width + x) * 3;
        return {p[0], p[1], p[2], 255};
    }
};
// The checks are EXPECT, not ASSERT, because ASSERT can only be used in a function returning void;
// after a failure the caller still gets a picture, possibly an empty one.
Picture ReadWithFfmpeg(const std::vector<uint8_t>& png, const fs::path& where) {
    pictures::Write(where, png);
    Picture p;
    const std::string size = where.string() + ".size";
    // This csv form prints just the two numbers with an x between them, such as 1280x720, which is
    // what sscanf takes apart below.
    const std::string probe = "ffprobe -v error -select_streams v -show_entries stream=width,height -of csv=p=0:s=x '" +
                              where.string() + "' > '" + size + "'";
    EXPECT_EQ(std::system(probe.c_str()), 0);
    EXPECT_EQ(std::sscanf(ReadFile(size).c_str(), "%dx%d", &p.width, &p.height), 2);
    const std::string raw = where.string() + ".rgb";
    const std::string decode =
        "ffmpeg -v error -y -i '" + where.string() + "' -f rawvideo -pix_fmt rgb24 '" + raw + "'";
    EXPECT_EQ(std::system(decode.c_str()), 0);
    const std::string bytes = ReadFile(raw);
    p.rgb.assign(bytes.begin(), bytes.end());
    // Rows follow each other without padding, three bytes a pixel, as At() counts on: 1280 x 720
    // gives 2764800 bytes.
    EXPECT_EQ(p.rgb.size(), size_t(p.width) * p.height * 3);
    return p;
}

// The photos of the saved comic's panels, in the comic's order.
std::vector<Picture> SavedPhotos(const fs::path& dir) {
    const std::string dump = DumpFile(dir / "data" / "comic_0.data");
    EXPECT_FALSE(dump.empty());
    std::vector<Picture> photos;
    if (dump.empty())
        return photos;
    const nlohmann::json comic = nlohmann::json::parse(dump);
    for (const nlohmann::json& panel : comic.at("panelList")) {
        const auto& pixels = panel.at("pixels");
        // A panel without a photo gives an empty 0 x 0 picture, so an index in the result is also
        // the panel's index in the comic.
        photos.push_back(pixels.is_string() ? ReadWithFfmpeg(Base64(pixels.get<std::string>()),
                                                             dir / ("panel" + std::to_string(photos.size()) + ".png"))
                                            : Picture{});
    }
    return photos;
}

class PicturesFlow : public AppRun {
protected:
    // The home is made after the base fixture is set up and removed before it is torn down, so it
    // exists for the whole run of the app.
    void SetUp() override {
        AppRun::SetUp();
        home.emplace();
        root = home->path() / "Pictures";
    }
    void TearDown() override {
        home.reset();
        AppRun::TearDown();
    }
    // A picture whose last change lies `age` seconds back, so that the browser's order is known.
    void Put(const fs::path& name, int age, const std::vector<uint8_t>& bytes) {
        pictures::Write(root / name, bytes);
        // The time is set after the write, which would otherwise stamp the file with the present.
        fs::last_write_time(root / name, fs::file_time_type::clock::now() - std::chrono::seconds(age));
    }

    std::optional<TemporaryHome> home;
    fs::path root;
};

TEST_F(PicturesFlow, EveryKindOfPhotoIsPickedIntoAPanelUprightAtTheCamerasSize) {
    const graphics::DecodedImage upright = pictures::Quadrants(1600, 1200);
    Put("toy.heic", 10, pictures::Heic(upright, 80, 320));
    // The phone held sideways stores its picture turned and says so (Exif orientation 6).
    Put("phone.jpg", 20, pictures::Jpeg(pictures::StoredFor(upright, 6), 90, 6));
    Put("toy.png", 30, pictures::Png(upright));
    Put("toy.webp", 40, pictures::Webp(upright));
    std::vector<uint8_t> broken = pictures::Jpeg(upright);
    // Only the first third of the bytes remains: the file starts as a JPEG but its picture data
    // breaks off. Its age of 5 seconds makes it the newest file.
    broken.resize(broken.size() / 3);
    Put("broken.jpg", 5, broken);
    Put("Holiday/beach.jpg", 50, pictures::Jpeg(pictures::Quadrants(640, 480)));

    RunResult r =
        Run(ReadFile(fs::path(QCM_TEST_DATA_DIR) / "e2e" / "pictures.txt"), kScreensStillMissing, "--camera synthetic");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("The picture is refused: " + (root / "broken.jpg").string()), std::string::npos)
        << "the damaged file is named in the log";

    const std::vector<Picture> photos = SavedPhotos(dir);
    // This must stop the test, since the loop takes one of four names for each photo.
    ASSERT_EQ(photos.size(), 4u) << "the cover and a page of three rows";
    const char* names[] = {"toy.heic", "phone.jpg", "toy.png", "toy.webp"};
    for (size_t i = 0; i < photos.size(); ++i) {
        SCOPED_TRACE(names[i]);
        const Picture& p = photos[i];
        ASSERT_EQ(p.width, 1280) << "the synthetic camera's size";
        ASSERT_EQ(p.height, 720);
        // The points lie 8 pixels in from each corner (1271 = 1280 - 1 - 8). A turned or mirrored
        // photo would show another quadrant's colour there.
        EXPECT_TRUE(Near(p.At(8, 8), pictures::kTopLeft));
        EXPECT_TRUE(Near(p.At(1271, 8), pictures::kTopRight));
        EXPECT_TRUE(Near(p.At(8, 711), pictures::kBottomLeft));
        EXPECT_TRUE(Near(p.At(1271, 711), pictures::kBottomRight));
    }
    EXPECT_TRUE(fs::exists(root / "broken.jpg")) << "nothing in the pictures folder is moved or removed";
}

TEST_F(PicturesFlow, TwoDroppedPicturesFillTwoPanelsAndTheGreenScreenKeysTheFigure) {
    const graphics::DecodedImage figure = pictures::FigureOnGreen(1280, 720);
    pictures::Write(dir / "figure.png", pictures::Png(figure));
    pictures::Write(dir / "toy.jpg", pictures::Jpeg(pictures::Quadrants(1600, 1200)));

    RunResult r =
        Run(ReadFile(fs::path(QCM_TEST_DATA_DIR) / "e2e" / "drop.txt"), kScreensStillMissing, "--camera synthetic");
    ASSERT_EQ(r.status, 0) << r.output;
    const std::vector<Picture> photos = SavedPhotos(dir);
    ASSERT_EQ(photos.size(), 2u);
    const Picture& keyed = photos[0];
    ASSERT_EQ(keyed.width, 1280);
    int cloth = 0, green = 0, body = 0, red = 0;
    // Every eighth pixel both ways is enough: 160 x 90, or 14400 samples.
    for (int y = 0; y < 720; y += 8) {
        for (int x = 0; x < 1280; x += 8) {
            const Color32 was = pictures::At(figure, x, y), now = keyed.At(x, y);
            // The original figure decides what a pixel was, the saved photo what became of it.
            // Pixels of the head's colour count as neither body nor cloth.
            if (was == pictures::kFigure) {
                ++body;
                red += Near(now, pictures::kFigure, 12);
            } else if (was != pictures::kHead) {
                ++cloth;
                // Still key green means that green leads red and blue by more than 60 and red is
                // below 80: (40, 200, 50) counts, (90, 200, 50) does not.
                green += now.g > now.r + 60 && now.g > now.b + 60 && now.r < 80;
            }
        }
    }
    // Less than 2 percent may stay green: of 10000 cloth samples, at most 199. With no cloth found
    // at all, 0 < 0 fails too.
    EXPECT_LT(green, cloth / 50) << green << " of " << cloth << " cloth pixels still the key green";
    EXPECT_GE(red, body * 98 / 100) << "the figure stays";
    const Picture& second = photos[1];
    ASSERT_EQ(second.width, 1280);
    EXPECT_TRUE(Near(second.At(8, 8), pictures::kTopLeft));
    EXPECT_TRUE(Near(second.At(1271, 711), pictures::kBottomRight));
}

}  // namespace
