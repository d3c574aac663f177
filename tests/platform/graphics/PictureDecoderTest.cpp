// Photos from the computer: every format a phone or camera writes arrives upright and whole in the frame it is
// placed into, and files that are no pictures, damaged or too big are refused before anything large is made.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "platform/graphics/HeifCodec.h"
#include "platform/graphics/ImageOrientation.h"
#include "platform/graphics/JpegCodec.h"
#include "platform/graphics/PictureDecoder.h"
#include "platform/graphics/PictureFit.h"
#include "platform/graphics/WebpCodec.h"
#include "support/PictureFiles.h"

using namespace graphics;
namespace fs = std::filesystem;

namespace {

using pictures::Near;

// The colour at the middle of each quarter of a picture, top-left first.
void ExpectQuadrants(const DecodedImage& image, const std::string& what) {
    // Probes the centres of the quarters, far from the seams where scaling and compression mix
    // colours. For 320 x 240 the points are x = 80 or 240 and y = 60 or 180. A turned, mirrored or
    // cropped picture puts a wrong colour under at least one of them.
    const int w = image.width, h = image.height;
    EXPECT_TRUE(Near(pictures::At(image, w / 4, h / 4), pictures::kTopLeft)) << what;
    EXPECT_TRUE(Near(pictures::At(image, 3 * w / 4, h / 4), pictures::kTopRight)) << what;
    EXPECT_TRUE(Near(pictures::At(image, w / 4, 3 * h / 4), pictures::kBottomLeft)) << what;
    EXPECT_TRUE(Near(pictures::At(image, 3 * w / 4, 3 * h / 4), pictures::kBottomRight)) << what;
}

// Gives each test that needs real files a directory of its own, emptied before and removed after.
class PictureFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep runs that happen at the same time apart.
        dir = fs::temp_directory_path() / ("qcm-pictures-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was killed may have left a directory of the same name behind.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

// Holds a plain function pointer; the cases wrap the encoders in lambdas because default arguments
// are not part of a function's type.
struct FormatCase {
    const char* name;
    std::vector<uint8_t> (*encode)(const DecodedImage&);
};

}  // namespace

TEST(PictureDecoderTest, EveryFormatArrivesWholeInItsFrame) {
    // 640 x 480 has the same 4:3 shape as the 320 x 240 frame, so the picture fills it with
    // nothing cut off and all four quarters can be checked.
    const DecodedImage upright = pictures::Quadrants(640, 480);
    const FormatCase cases[] = {
        {"png", [](const DecodedImage& i) { return pictures::Png(i); }},
        {"jpeg", [](const DecodedImage& i) { return pictures::Jpeg(i); }},
        {"webp", [](const DecodedImage& i) { return pictures::Webp(i); }},
        {"heic", [](const DecodedImage& i) { return pictures::Heic(i); }},
    };
    for (const FormatCase& c : cases) {
        DecodedImage out;
        const auto result = PictureDecoder::Decode(c.encode(upright), {320, 240}, out);
        ASSERT_TRUE(result) << c.name << ": " << result.detail;
        EXPECT_EQ(out.width, 320) << c.name;
        EXPECT_EQ(out.height, 240) << c.name;
        EXPECT_FALSE(out.hasAlpha) << c.name;
        ExpectQuadrants(out, c.name);
    }
}

TEST(PictureDecoderTest, EveryExifOrientationComesOutUpright) {
    // A landscape picture as eight cameras store it, each recording how it must be turned.
    const DecodedImage upright = pictures::Quadrants(400, 300);
    for (int orientation = 1; orientation <= 8; ++orientation) {
        // Stores the picture turned the opposite way, so that applying the recorded orientation
        // restores it. Orientations 5 to 8 swap the sides, giving 300 x 400 in the file, so the
        // turn has to be taken into account before fitting to the 400 x 300 frame.
        const DecodedImage stored = pictures::StoredFor(upright, orientation);
        const std::vector<uint8_t> jpeg = pictures::Jpeg(stored, 92, orientation);
        // Checks the recorded number by itself first, which tells a tag that was misread from a
        // turn that was done wrongly.
        EXPECT_EQ(ImageOrientation::FromExif(ImageOrientation::JpegExif(jpeg)), orientation);
        DecodedImage out;
        ASSERT_TRUE(PictureDecoder::Decode(jpeg, {400, 300}, out)) << orientation;
        ExpectQuadrants(out, "orientation " + std::to_string(orientation));
    }
}

TEST(PictureDecoderTest, ExifBlocksThatSayNothingUsefulLeaveThePictureAsStored) {
    // A block that does give an orientation. The fourth useless block below differs from it only
    // in having 9 where this has 6, so that one must fall back because of its value and not its
    // layout.
    const uint8_t littleEndian[] = {'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0, 0x12, 0x01, 3, 0, 1, 0, 0, 0, 6, 0, 0, 0};
    EXPECT_EQ(ImageOrientation::FromExif(littleEndian), 6);
    const std::vector<std::vector<uint8_t>> useless = {
        {},
        {'M', 'M', 0, 42, 0, 0, 0xff, 0xff},                                            // directory far away
        {'I', 'I', 42, 0, 8, 0, 0, 0, 200, 0},                                          // entries cut off
        {'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0, 0x12, 0x01, 3, 0, 1, 0, 0, 0, 9, 0, 0, 0},  // no such value
        {'X', 'X', 42, 0, 8, 0, 0, 0},                                                  // no byte order
    };
    for (const auto& tiff : useless)
        EXPECT_EQ(ImageOrientation::FromExif(tiff), ImageOrientation::kUpright);
    // A JPEG written without an orientation yields an empty block, which is the first useless case
    // above.
    EXPECT_TRUE(ImageOrientation::JpegExif(pictures::Jpeg(pictures::Quadrants(16, 16))).empty());
}

TEST(PictureDecoderTest, JpegsDecodeStraightAtTheSmallestScaleThatServes) {
    const std::vector<uint8_t> jpeg = pictures::Jpeg(pictures::Quadrants(1600, 1200));
    struct Case {
        int minW, minH, w, h;
    };
    // The scales are eighths of 1600 x 1200. 200 x 150 is exactly 1/8, but one column more needs
    // 2/8, or 400 x 300. For 1280 x 720, 6/8 gives a width of 1200, which is too narrow, so 7/8
    // gives 1400 x 1050. Zero asks for full size, and a wish beyond full size gets full size, not
    // an enlargement.
    for (const Case c : {Case{0, 0, 1600, 1200}, Case{200, 150, 200, 150}, Case{201, 150, 400, 300},
                         Case{320, 240, 400, 300}, Case{1280, 720, 1400, 1050}, Case{1601, 1, 1600, 1200}}) {
        DecodedImage out;
        std::string error;
        ASSERT_TRUE(JpegCodec::Decode(jpeg, out, error, c.minW, c.minH)) << error;
        EXPECT_EQ(out.width, c.w) << c.minW << " x " << c.minH;
        EXPECT_EQ(out.height, c.h) << c.minW << " x " << c.minH;
    }
}

TEST(PictureDecoderTest, AHeicThumbnailServesWhenItIsLargeEnough) {
    // The file holds the 1024 x 768 picture and a thumbnail 320 wide, so the decoded width tells
    // which of the two was used.
    const std::vector<uint8_t> heic = pictures::Heic(pictures::Quadrants(1024, 768), 80, 320);
    DecodedImage small, large;
    std::string error;
    ASSERT_TRUE(HeifCodec::Decode(heic, small, error, 300, 200)) << error;
    EXPECT_EQ(small.width, 320);
    // 320 is less than the 400 asked for, so the main picture has to be decoded.
    ASSERT_TRUE(HeifCodec::Decode(heic, large, error, 400, 300)) << error;
    EXPECT_EQ(large.width, 1024);
    ExpectQuadrants(small, "thumbnail");
}

TEST(PictureDecoderTest, TheFitCoversTheSeenPartAndRepeatsTheEdgesBeyond) {
    // The seen part's shape decides the scale: the whole frame, a tall panel, a wide strip.
    struct Case {
        PictureFit fit;
        int pw, ph;
        double scale;
    };
    // The third number is the seen part's width divided by its height, and the scale is the larger
    // of the two ratios that cover it. 640 x 480 in 1280 x 720 gives 2 and 1.5, so 2. With 0.5 the
    // seen part is 360 x 720, and both ratios are 0.5. With 4 it is 1280 x 320, where 1 beats 1/3.
    for (const Case c : {Case{{1280, 720}, 640, 480, 2.0}, Case{{1280, 720, 0.5f}, 720, 1440, 0.5},
                         Case{{1280, 720, 4.0f}, 1280, 960, 1.0}, Case{{320, 240}, 3200, 2400, 0.1}}) {
        EXPECT_DOUBLE_EQ(c.fit.ScaleFor(c.pw, c.ph), c.scale) << c.pw << " x " << c.ph;
    }
    // A portrait picture in a tall panel of a landscape still: all of its width is seen, and the sides of the
    // still, which the panel never shows, repeat its edge columns.
    DecodedImage portrait = pictures::Quadrants(300, 400);
    // At 0.75 the seen part is 540 x 720, so 300 x 400 is scaled by 1.8 and fills columns 370 to
    // 909 of the still.
    const DecodedImage placed = PictureFit{1280, 720, 0.75f}.Place(portrait);
    ASSERT_EQ(placed.width, 1280);
    // 265 either side of the middle gives columns 375 and 905, just inside the placed picture, so
    // its full width must be there.
    EXPECT_TRUE(Near(pictures::At(placed, 640 - 265, 180), pictures::kTopLeft, 2));
    EXPECT_TRUE(Near(pictures::At(placed, 640 + 265, 540), pictures::kBottomRight, 2));
    EXPECT_TRUE(Near(pictures::At(placed, 0, 0), pictures::kTopLeft, 2));
    EXPECT_TRUE(Near(pictures::At(placed, 1279, 719), pictures::kBottomRight, 2));
    // Shrinking averages: a fine checker of black and white becomes grey.
    DecodedImage checker = pictures::Blank(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            pictures::At(checker, x, y) =
                (x + y) % 2 ? engine::Color32{255, 255, 255, 255} : engine::Color32{0, 0, 0, 255};
    // Each result pixel covers 8 x 8 source pixels, half black and half white, whose mean is
    // 127.5; hence 128 with a tolerance of 1. Picking single pixels would give pure black or
    // white.
    const DecodedImage grey = PictureFit{8, 8}.Place(checker);
    EXPECT_TRUE(Near(pictures::At(grey, 3, 3), {128, 128, 128, 255}, 1));
    // The same size changes nothing.
    const PictureFit same{300, 400};
    // Compared exactly, so even a resampling that shifted values by one would fail.
    EXPECT_EQ(same.Place(portrait).pixels, portrait.pixels);
}

TEST(PictureDecoderTest, FilesThatAreNoPicturesOrAreDamagedAreRefused) {
    const std::vector<uint8_t> jpeg = pictures::Jpeg(pictures::Quadrants(640, 480));
    const std::vector<uint8_t> png = pictures::Png(pictures::Quadrants(640, 480));
    const std::vector<uint8_t> webp = pictures::Webp(pictures::Quadrants(640, 480));
    const std::vector<uint8_t> heic = pictures::Heic(pictures::Quadrants(640, 480));
    auto half = [](std::vector<uint8_t> v) {
        v.resize(v.size() / 2);
        return v;
    };
    // Starts a third of the way in, so the file is still recognised by its beginning and the
    // damage lies in what follows.
    auto scrambled = [](std::vector<uint8_t> v) {
        for (size_t i = v.size() / 3; i < v.size(); i += 7)
            v[i] ^= 0x5a;
        return v;
    };
    const std::string text = "Dear diary, today I built a castle.";
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        EPictureProblem problem;
    };
    // The start of the file decides the kind of refusal: with no known beginning it is
    // NotAPicture, while a recognised file that cannot be decoded is Damaged. Even 20 bytes of a
    // JPEG are enough to count as one.
    const Case cases[] = {
        {"empty", {}, EPictureProblem::NotAPicture},
        {"text", {text.begin(), text.end()}, EPictureProblem::NotAPicture},
        {"jpeg cut in half", half(jpeg), EPictureProblem::Damaged},
        {"jpeg header only", {jpeg.begin(), jpeg.begin() + 20}, EPictureProblem::Damaged},
        {"png cut in half", half(png), EPictureProblem::Damaged},
        {"png scrambled", scrambled(png), EPictureProblem::Damaged},
        {"webp cut in half", half(webp), EPictureProblem::Damaged},
        {"heic cut in half", half(heic), EPictureProblem::Damaged},
    };
    for (const Case& c : cases) {
        DecodedImage out;
        const auto result = PictureDecoder::Decode(c.bytes, {320, 240}, out);
        EXPECT_EQ(result.problem, c.problem) << c.what << ": " << result.detail;
        EXPECT_FALSE(result.detail.empty()) << c.what;
        // A caller must not be left with a half-decoded picture after a refusal.
        EXPECT_TRUE(out.pixels.empty()) << c.what;
    }
}

TEST(PictureDecoderTest, PicturesThatClaimTooManyPixelsAreRefusedFromTheirHeaders) {
    // Headers that claim enormous pictures over a few bytes of data: refused before a pixel is made.
    std::vector<uint8_t> jpeg = pictures::Jpeg(pictures::Quadrants(64, 64));
    // Begins after the two-byte start marker, and stops early enough that the write to i + 8 stays
    // inside the file.
    for (size_t i = 2; i + 8 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xff && jpeg[i + 1] == 0xc0) {  // the frame header: height then width, big-endian
            // 0x4e20 is 20000, so the header claims 400 million pixels.
            jpeg[i + 5] = 0x4e, jpeg[i + 6] = 0x20, jpeg[i + 7] = 0x4e, jpeg[i + 8] = 0x20;  // 20000 x 20000
            break;
        }
    }
    std::vector<uint8_t> png = pictures::Png(pictures::Quadrants(64, 64));
    // 0x2af8 is 11000, making 121 million pixels. The header's checksum is not renewed, so the
    // answer TooLarge also shows that the size is judged before a checksum failure could make it
    // Damaged.
    png[16] = 0, png[17] = 0, png[18] = 0x2a, png[19] = 0xf8;  // 11000 wide
    png[20] = 0, png[21] = 0, png[22] = 0x2a, png[23] = 0xf8;  // 11000 high
    std::vector<uint8_t> widest = png;
    std::fill(widest.begin() + 16, widest.begin() + 24, 0xff);  // 2^32 - 1 a side: more pixels than 64 bits hold
    for (const auto& [what, bytes] :
         {std::pair{"jpeg", jpeg}, std::pair{"png", png}, std::pair{"png of the widest sides", widest}}) {
        DecodedImage out;
        const auto result = PictureDecoder::Decode(bytes, {320, 240}, out);
        EXPECT_EQ(result.problem, EPictureProblem::TooLarge) << what << ": " << result.detail;
        EXPECT_NE(result.detail.find("megapixels"), std::string::npos) << result.detail;
    }
}

TEST_F(PictureFileTest, FilesTooBigOrNotRegularAreRefusedWithoutReadingThem) {
    const fs::path big = dir / "huge.jpg";
    pictures::Write(big, pictures::Jpeg(pictures::Quadrants(64, 64)));
    // One byte past the limit on a file that begins as a genuine JPEG, so its size is the reason
    // for refusing it.
    fs::resize_file(big, PictureDecoder::kMaxFileBytes + 1);  // sparse: nothing is written
    const fs::path fifo = dir / "pipe.jpg";
    // Opening this pipe with no writer would block, so the kind of file has to be checked without
    // waiting on it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directories(dir / "folder.png");
    struct Case {
        fs::path file;
        EPictureProblem problem;
    };
    for (const Case& c : {Case{big, EPictureProblem::TooLarge}, Case{fifo, EPictureProblem::Unreadable},
                          Case{dir / "folder.png", EPictureProblem::Unreadable},
                          Case{dir / "missing.png", EPictureProblem::Unreadable}}) {
        DecodedImage out;
        const auto result = PictureDecoder::Read(c.file, {320, 240}, out);
        EXPECT_EQ(result.problem, c.problem) << c.file << ": " << result.detail;
        // The reason names the file, so a message about one of several pictures can be understood
        // alone.
        EXPECT_NE(result.detail.find(c.file.filename().string()), std::string::npos) << result.detail;
    }
}

TEST_F(PictureFileTest, ReadingAPictureLeavesItsFileAsItWas) {
    const fs::path file = dir / "toy.jpg";
    // Orientation 6 means the picture is turned on reading; that turn must stay in the result and
    // not be written back.
    pictures::Write(file, pictures::Jpeg(pictures::Quadrants(640, 480), 90, 6));
    // Noted before the file is made read-only below; chmod leaves the time of the last write
    // alone.
    const auto before = fs::last_write_time(file);
    const auto size = fs::file_size(file);
    ::chmod(file.c_str(), 0444);
    DecodedImage out;
    ASSERT_TRUE(PictureDecoder::Read(file, {320, 240}, out));
    EXPECT_EQ(fs::last_write_time(file), before);
    EXPECT_EQ(fs::file_size(file), size);
    // The picture is still the sole entry, so no temporary or converted copy was left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST(PictureDecoderTest, PictureNamesAreToldByTheirEndings) {
    // Endings count in upper or lower case.
    for (const char* name : {"a.png", "B.JPG", "c.jpeg", "d.webp", "IMG_0001.HEIC", "e.heif", "f.avif"})
        EXPECT_TRUE(PictureDecoder::HasPictureName(name)) << name;
    // The last ending decides, so archive.png.zip is no picture, and a bare "png" without a dot
    // has no ending at all.
    for (const char* name : {"notes.txt", "movie.mp4", "png", "archive.png.zip", ".hidden"})
        EXPECT_FALSE(PictureDecoder::HasPictureName(name)) << name;
}
