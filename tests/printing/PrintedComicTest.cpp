// `comic-tool pdf` on a saved comic, its PDF judged by poppler: the sheets and their size for both layouts and both
// papers, the title, embedded fonts, the words as text, each photo once as JPEG at its own size, each page's photos
// where they belong, and a sticker still sharp at 600 dpi. A comic with a missing or damaged photo prints with the
// blank look and says which panels; a file that is no comic is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "comic/ComicViewFixture.h"
#include "comic/ContentCatalogues.h"
#include "platform/graphics/PngCodec.h"

namespace {

namespace fs = std::filesystem;
using engine::Color32;
using engine::Rect;

constexpr Color32 kRed{210, 40, 40, 255};
constexpr Color32 kGreen{40, 180, 60, 255};
constexpr Color32 kBlue{40, 70, 200, 255};
constexpr Color32 kWhite{255, 255, 255, 255};
constexpr Color32 kInk{31, 29, 54, 255};  // the stickers' outline
constexpr int kCloud = 36;                // a white cloud with a dark outline
constexpr float kPagesMargin = 36, kBookletMargin = 24;

struct Output {
    int status = -1;
    std::string text;  // stdout and stderr
};

Output Shell(const std::string& command) {
    Output out;
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p)
        return out;
    std::array<char, 4096> buffer{};
    while (size_t n = fread(buffer.data(), 1, buffer.size(), p))
        out.text.append(buffer.data(), n);
    const int status = pclose(p);
    out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

std::string Quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

Output Tool(const std::string& args) {
    return Shell(Quoted(fs::path(QCM_BINARY_DIR) / "comic-tool") + " " + args);
}

// Runs of white space as one space, so words wrapped over lines still read as written.
std::string OneLine(const std::string& text) {
    return std::regex_replace(text, std::regex("\\s+"), " ");
}

bool Near(Color32 a, Color32 b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

std::string Show(Color32 c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// A page of the PDF drawn by pdftoppm, read from its PPM.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    Color32 At(int x, int y) const {
        x = std::clamp(x, 0, width - 1);
        y = std::clamp(y, 0, height - 1);
        const uint8_t* p = &rgb[(size_t(y) * width + x) * 3];
        return {p[0], p[1], p[2], 255};
    }
};

// Sheet `page` (from 1) at `dpi`; `crop` (pixels: x, y from the top, width, height) draws only that part.
Picture Render(const fs::path& pdf, int page, int dpi, std::array<int, 4> crop = {0, 0, 0, 0}) {
    const fs::path stem = pdf.parent_path() / ("sheet-" + std::to_string(page) + "-" + std::to_string(dpi));
    std::string cmd = "pdftoppm -r " + std::to_string(dpi) + " -f " + std::to_string(page) + " -l " +
                      std::to_string(page) + " -singlefile";
    if (crop[2] > 0) {
        cmd += " -x " + std::to_string(crop[0]) + " -y " + std::to_string(crop[1]) + " -W " + std::to_string(crop[2]) +
               " -H " + std::to_string(crop[3]);
    }
    Picture picture;
    if (Shell(cmd + " " + Quoted(pdf) + " " + Quoted(stem)).status != 0)
        return picture;
    std::ifstream in(stem.string() + ".ppm", std::ios::binary);
    std::string magic;
    int maxValue = 0;
    in >> magic >> picture.width >> picture.height >> maxValue;
    in.get();
    picture.rgb.resize(size_t(picture.width) * picture.height * 3);
    in.read(reinterpret_cast<char*>(picture.rgb.data()), std::streamsize(picture.rgb.size()));
    if (magic != "P6" || maxValue != 255 || !in)
        picture = {};
    return picture;
}

// Where a comic page lands in a slot of a sheet (points, y up): centred, the margin around, its proportions kept.
Rect PageIn(Rect slot, float margin) {
    const engine::Vector2 page = ContentCatalogues::Shared().pageSize;
    const float scale = std::min((slot.width - 2 * margin) / page.x, (slot.height - 2 * margin) / page.y);
    const float w = page.x * scale, h = page.y * scale;
    return {slot.x + (slot.width - w) / 2, slot.y + (slot.height - h) / 2, w, h};
}

// The pixel (from the top-left) at a point of a page given in page fractions (y up), on a sheet `sheetHeight`
// points high drawn at `dpi`.
std::array<int, 2> PixelOf(Rect page, engine::Vector2 at, float sheetHeight, int dpi) {
    const float x = page.x + at.x * page.width, y = page.y + at.y * page.height;
    return {int(x * dpi / 72.0f), int((sheetHeight - y) * dpi / 72.0f)};
}

// A point in a panel of a layout, in page fractions: `along` of its width from the left, at half its height.
engine::Vector2 InPanel(EComicLayouts layout, size_t panel, float along = 0.15f) {
    const Rect r = (*ContentCatalogues::Shared().layouts)[layout].panels.at(panel).rect;
    return {r.x + along * r.width, r.y + r.height / 2};
}

class PrintedComicTest : public ComicViewFixture {
protected:
    static std::vector<uint8_t> Solid(Color32 c, int width, int height) {
        const std::vector<Color32> pixels(size_t(width) * height, c);
        return graphics::PngCodec::Encode(pixels.data(), width, height, false);
    }
    static std::shared_ptr<ComicPanelData> Record(std::vector<uint8_t> photo) {
        auto record = std::make_shared<ComicPanelData>();
        if (!photo.empty())
            record->pixels = std::move(photo);
        return record;
    }
    static void Bubble(ComicPanelData& record, int type, const std::string& text, float x, float y) {
        auto bubble = std::make_shared<NarrationData>();
        bubble->type = type;
        bubble->text = text;
        bubble->positionX = x;
        bubble->positionY = y;
        bubble->scaleX = bubble->scaleY = 0.8f;
        record.narrationList.push_back(bubble);
    }

    // Saves a comic of a cover and the pages of `layouts`, whose panels take `records` in reading order, and
    // returns its file.
    fs::path Save(const std::string& title, const std::vector<EComicLayouts>& layouts,
                  const std::vector<std::shared_ptr<ComicPanelData>>& records) {
        manager->CreateBlankComic();
        for (EComicLayouts layout : layouts)
            manager->AddPage(layout);
        Frame(2);
        manager->currentComic()->SetStoryName(title);
        auto* book = manager->comicObject->GetComponent<ComicBook>();
        book->GetPages();
        size_t r = 0;
        for (auto& page : book->comicBookPages) {
            for (auto& panel : page->panelList) {
                manager->currentComic()->panelList[r] = records.at(r);
                panel->SetData(records.at(r));
                ++r;
            }
        }
        EXPECT_EQ(r, records.size());
        EXPECT_EQ(manager->SaveComic(), ESaveResult::Saved);
        return ComicManager::ComicPath(manager->currentComic()->coverData->id);
    }

    // The comic every check below prints: a red cover photo; a green big picture with a large cloud sticker and a
    // speech bubble; a blue panel with a narration above the cover's red photo again.
    fs::path Picnic() {
        auto cover = Record(Solid(kRed, 800, 600));
        auto big = Record(Solid(kGreen, 640, 480));
        auto cloud = big->AddSticker();
        cloud->sticker = kCloud;
        cloud->positionX = 330;
        cloud->scaleX = cloud->scaleY = 1.5f;
        Bubble(*big, 0, "Sandwiches everywhere!", -330, 650);
        auto top = Record(Solid(kBlue, 1024, 576));
        Bubble(*top, 2, "Meanwhile at the pond", 300, 220);
        auto bottom = Record(*cover->pixels);
        return Save("Moonlight Picnic", {EComicLayouts::Layout1, EComicLayouts::Layout2}, {cover, big, top, bottom});
    }

    fs::path Print(const fs::path& comic, const std::string& name, const std::string& options) {
        const fs::path pdf = dataDir / name;
        const Output out = Tool("pdf " + Quoted(comic) + " " + Quoted(pdf) + " " + options);
        EXPECT_EQ(out.status, 0) << out.text;
        return pdf;
    }
};

struct SheetCase {
    const char* options;
    int sheets;
    const char* size;  // as pdfinfo names it
};

class PrintedSheets : public PrintedComicTest, public ::testing::WithParamInterface<SheetCase> {};

TEST_P(PrintedSheets, HaveTheirCountSizeAndTitle) {
    const fs::path pdf = Print(Picnic(), "comic.pdf", GetParam().options);
    const std::string info = Shell("pdfinfo " + Quoted(pdf)).text;
    EXPECT_NE(info.find("Title:           Moonlight Picnic\n"), std::string::npos) << info;
    EXPECT_NE(info.find("Pages:           " + std::to_string(GetParam().sheets) + "\n"), std::string::npos) << info;
    EXPECT_NE(info.find(std::string("Page size:       ") + GetParam().size), std::string::npos) << info;
}

// Three comic pages: a booklet of one sheet (two sides, one half blank), or three sheets.
INSTANTIATE_TEST_SUITE_P(LayoutsAndPapers, PrintedSheets,
                         ::testing::Values(SheetCase{"", 2, "842 x 595 pts (A4)"},
                                           SheetCase{"--layout booklet --paper letter", 2, "792 x 612 pts (letter)"},
                                           SheetCase{"--layout pages", 3, "595 x 842 pts (A4)"},
                                           SheetCase{"--paper letter --layout pages", 3, "612 x 792 pts (letter)"}));

TEST_F(PrintedComicTest, KeepsWordsAsTextInEmbeddedFontsAndEachPhotoOnceAsJpeg) {
    const fs::path pdf = Print(Picnic(), "comic.pdf", "--layout pages");
    const std::string text = OneLine(Shell("pdftotext " + Quoted(pdf) + " -").text);
    for (const char* words : {"Moonlight Picnic", "Sandwiches everywhere!", "Meanwhile at the pond"})
        EXPECT_NE(text.find(words), std::string::npos) << words << " in: " << text;

    const std::string fonts = Shell("pdffonts " + Quoted(pdf)).text;
    std::istringstream lines(fonts);
    std::string line;
    int listed = 0;
    for (int n = 0; std::getline(lines, line); ++n) {
        if (n < 2 || line.empty())
            continue;  // the heading and its rule
        ++listed;
        EXPECT_NE(line.find(" yes yes "), std::string::npos) << "not embedded (or not a subset): " << line;
    }
    EXPECT_GE(listed, 1) << fonts;

    // pdfimages lists every picture drawn: "page num type width height color comp bpc enc interp object ...".
    std::istringstream images(Shell("pdfimages -list " + Quoted(pdf)).text);
    std::map<std::string, std::string> stored;  // object -> its size
    int drawn = 0;
    for (int n = 0; std::getline(images, line); ++n) {
        if (n < 2 || line.empty())
            continue;
        std::istringstream cells(line);
        std::string page, num, type, width, height, color, comp, bpc, enc, interp, object;
        cells >> page >> num >> type >> width >> height >> color >> comp >> bpc >> enc >> interp >> object;
        EXPECT_EQ(enc, "jpeg") << line;
        stored[object] = width + "x" + height;
        ++drawn;
    }
    // The red photo is drawn twice and stored once; frames, bubbles and the sticker are no pictures at all.
    EXPECT_EQ(drawn, 4);
    std::vector<std::string> sizes;
    for (const auto& [object, size] : stored)
        sizes.push_back(size);
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, (std::vector<std::string>{"1024x576", "640x480", "800x600"}));
}

TEST_F(PrintedComicTest, EachPageShowsItsPhotosWhereItsPanelsAre) {
    const fs::path comic = Picnic();
    const fs::path pages = Print(comic, "pages.pdf", "--layout pages");
    const Rect sheet{0, 0, 595, 842};
    const Rect page = PageIn(sheet, kPagesMargin);
    struct Spot {
        int sheet;
        engine::Vector2 at;
        Color32 colour;
    };
    const std::vector<Spot> spots = {{1, InPanel(EComicLayouts::Cover, 0), kRed},
                                     {2, InPanel(EComicLayouts::Layout1, 0), kGreen},
                                     {3, InPanel(EComicLayouts::Layout2, 0), kBlue},
                                     {3, InPanel(EComicLayouts::Layout2, 1), kRed}};
    for (const Spot& spot : spots) {
        const Picture picture = Render(pages, spot.sheet, 150);
        ASSERT_EQ(picture.width, 1240);
        const auto [x, y] = PixelOf(page, spot.at, sheet.height, 150);
        EXPECT_TRUE(Near(picture.At(x, y), spot.colour, 12))
            << "sheet " << spot.sheet << " at " << x << "," << y << ": " << Show(picture.At(x, y));
    }

    // The booklet: the cover on the right of the first side (its left half blank), pages 1 and 2 on the second.
    const fs::path booklet = Print(comic, "booklet.pdf", "");
    const Rect left = PageIn({0, 0, 421, 595}, kBookletMargin), right = PageIn({421, 0, 421, 595}, kBookletMargin);
    const Picture front = Render(booklet, 1, 150), back = Render(booklet, 2, 150);
    const auto blank = PixelOf(left, {0.5f, 0.5f}, 595, 150);
    EXPECT_TRUE(Near(front.At(blank[0], blank[1]), kWhite, 2)) << Show(front.At(blank[0], blank[1]));
    const auto cover = PixelOf(right, InPanel(EComicLayouts::Cover, 0), 595, 150);
    EXPECT_TRUE(Near(front.At(cover[0], cover[1]), kRed, 12)) << Show(front.At(cover[0], cover[1]));
    const auto first = PixelOf(left, InPanel(EComicLayouts::Layout1, 0), 595, 150);
    EXPECT_TRUE(Near(back.At(first[0], first[1]), kGreen, 12)) << Show(back.At(first[0], first[1]));
    const auto second = PixelOf(right, InPanel(EComicLayouts::Layout2, 0), 595, 150);
    EXPECT_TRUE(Near(back.At(second[0], second[1]), kBlue, 12)) << Show(back.At(second[0], second[1]));
}

TEST_F(PrintedComicTest, PagesLookAsTheAppDrawsThem) {
    const fs::path comic = Picnic();
    const fs::path pdf = Print(comic, "pages.pdf", "--layout pages");
    const Rect page = PageIn({0, 0, 595, 842}, kPagesMargin);
    // Flat places of the art the comic's colours tint (the cover's frame and title banner, a page's paper) and of
    // the photos, compared with `comic-tool page` at the same size.
    struct Spot {
        int page;
        engine::Vector2 at;
    };
    const std::vector<Spot> spots = {{0, {0.012f, 0.6f}}, {0, {0.12f, 0.9f}}, {0, {0.5f, 0.4f}},
                                     {1, {0.02f, 0.5f}},  {1, {0.3f, 0.3f}},  {2, {0.5f, 0.5f}}};
    const int dpi = 150;
    for (int index = 0; index < 3; ++index) {
        const Picture printed = Render(pdf, index + 1, dpi);
        const fs::path png = dataDir / ("page-" + std::to_string(index) + ".png");
        const int width = int(page.width * dpi / 72.0f + 0.5f), height = int(page.height * dpi / 72.0f + 0.5f);
        const Output out = Tool("page " + Quoted(comic) + " " + std::to_string(index) + " " + Quoted(png) + " --size " +
                                std::to_string(width) + "x" + std::to_string(height));
        ASSERT_EQ(out.status, 0) << out.text;
        graphics::DecodedImage drawn;
        std::string error;
        const auto bytes = engine::Files::ReadAll(png);
        ASSERT_TRUE(bytes && graphics::PngCodec::Decode(*bytes, drawn, error)) << error;
        for (const Spot& spot : spots) {
            if (spot.page != index)
                continue;
            const auto [x, y] = PixelOf(page, spot.at, 842, dpi);
            const Color32 app =
                drawn.pixels[size_t(int(spot.at.y * drawn.height)) * drawn.width + size_t(spot.at.x * drawn.width)];
            EXPECT_TRUE(Near(printed.At(x, y), app, 10))
                << "page " << index << " at " << spot.at.x << "," << spot.at.y << ": printed " << Show(printed.At(x, y))
                << ", the app " << Show(app);
        }
    }
}

TEST_F(PrintedComicTest, AStickerEdgeStaysSharpAt600Dpi) {
    const fs::path pdf = Print(Picnic(), "pages.pdf", "--layout pages");
    // From the middle of the big picture to the right, where the cloud's outline meets the green photo: rows of
    // pixels, each scanned from the photo to the first dark pixel of the outline.
    const Rect page = PageIn({0, 0, 595, 842}, kPagesMargin);
    const auto [x, y] = PixelOf(page, {0.5f, 0.5f}, 842, 600);
    const Picture crop = Render(pdf, 2, 600, {x, y - 100, 700, 400});
    ASSERT_EQ(crop.width, 700);
    std::vector<int> softness;  // per row: the pixels between the photo and the outline that are neither
    for (int row = 0; row < crop.height; ++row) {
        int soft = 0;
        for (int col = 0; col < crop.width; ++col) {
            const Color32 c = crop.At(col, row);
            if (Near(c, kInk, 40)) {
                softness.push_back(soft);
                break;
            }
            soft = Near(c, kGreen, 40) ? 0 : soft + 1;
        }
    }
    ASSERT_GT(softness.size(), 200u) << "the cloud's outline is not where it was placed";
    // Drawn as paths the edge is antialiased over a pixel or so; the sticker's 256-pixel picture stretched over the
    // 1800 pixels it covers here blurs it over five or more.
    std::nth_element(softness.begin(), softness.begin() + softness.size() / 2, softness.end());
    EXPECT_LE(softness[softness.size() / 2], 1);
}

// `comic-tool page` draws a page at its print size, 14.8 cm wide: 150 dots per inch unless told otherwise.
TEST_F(PrintedComicTest, PagePicturesTakeTheirSizeFromTheDotsPerInch) {
    const fs::path comic = Picnic();
    struct Case {
        const char* options;
        int status;
        const char* said;
    };
    for (const Case& c : {Case{"", 0, "874 x 1250"}, Case{"--dpi 300", 0, "1748 x 2501"}, Case{"--dpi 0", 2, "--dpi"},
                          Case{"--dpi 300 --size 100x100", 2, "excludes"}}) {
        const Output out = Tool("page " + Quoted(comic) + " 1 " + Quoted(dataDir / "page.png") + " " + c.options);
        EXPECT_EQ(out.status, c.status) << c.options << "\n" << out.text;
        EXPECT_NE(out.text.find(c.said), std::string::npos) << c.options << "\n" << out.text;
    }
}

TEST_F(PrintedComicTest, MissingAndDamagedPhotosPrintBlankAndAreNamed) {
    std::vector<uint8_t> damaged = Solid(kRed, 320, 240);
    damaged.resize(damaged.size() / 2);  // cut off in the middle
    const fs::path comic =
        Save("Half a Picnic", {EComicLayouts::Layout2}, {Record(damaged), Record({}), Record(Solid(kBlue, 320, 240))});
    const fs::path pdf = dataDir / "half.pdf";
    const Output out = Tool("pdf " + Quoted(comic) + " " + Quoted(pdf) + " --layout pages");
    ASSERT_EQ(out.status, 0) << out.text;
    EXPECT_NE(out.text.find("the cover, panel 1 has a damaged photo"), std::string::npos) << out.text;
    EXPECT_NE(out.text.find("page 1, panel 1 has no photo"), std::string::npos) << out.text;
    EXPECT_EQ(out.text.find("page 1, panel 2"), std::string::npos) << out.text;

    // Both blank panels look alike, like no photo at all; the good one shows its photo.
    const Rect page = PageIn({0, 0, 595, 842}, kPagesMargin);
    const auto coverAt = PixelOf(page, InPanel(EComicLayouts::Cover, 0), 842, 150);
    const auto emptyAt = PixelOf(page, InPanel(EComicLayouts::Layout2, 0), 842, 150);
    const auto goodAt = PixelOf(page, InPanel(EComicLayouts::Layout2, 1), 842, 150);
    const Color32 cover = Render(pdf, 1, 150).At(coverAt[0], coverAt[1]);
    const Picture first = Render(pdf, 2, 150);
    EXPECT_TRUE(Near(cover, first.At(emptyAt[0], emptyAt[1]), 3))
        << Show(cover) << " " << Show(first.At(emptyAt[0], emptyAt[1]));
    EXPECT_FALSE(Near(cover, kRed, 60)) << Show(cover);
    EXPECT_TRUE(Near(first.At(goodAt[0], goodAt[1]), kBlue, 12));
}

TEST_F(PrintedComicTest, AFileThatIsNoComicIsRefused) {
    const fs::path junk = dataDir / "junk.data";
    std::ofstream(junk) << "this is a shopping list, not a comic";
    for (const fs::path& input : {junk, dataDir / "missing.data"}) {
        const fs::path pdf = dataDir / "out.pdf";
        const Output out = Tool("pdf " + Quoted(input) + " " + Quoted(pdf));
        EXPECT_EQ(out.status, 1) << out.text;
        EXPECT_NE(out.text.find("comic-tool pdf: "), std::string::npos) << out.text;
        EXPECT_FALSE(fs::exists(pdf));
    }
    const Output wrong = Tool("pdf " + Quoted(junk) + " " + Quoted(dataDir / "out.pdf") + " --paper a3");
    EXPECT_EQ(wrong.status, 2) << wrong.text;
    EXPECT_NE(wrong.text.find("--paper"), std::string::npos) << wrong.text;
}

}  // namespace
