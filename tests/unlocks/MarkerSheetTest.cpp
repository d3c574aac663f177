/*
 * Checks MarkerSheet from the outside, by its finished output. One test renders pages through
 * cairo, hands the pixels to the apriltag detector and compares the ids found with those of the
 * entries that belong on the page. The other writes a PDF and counts the page objects in its
 * bytes. Both rely on twelve markers filling a page.
 */
#include <gtest/gtest.h>

#include <apriltag/apriltag.h>
#include <apriltag/tag36h11.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include <unistd.h>

#include "unlocks/MarkerSheet.h"

namespace {

// The tag ids apriltag finds on page `page` drawn into a grey image at 2 pixels per point.
std::set<int> DetectOnPage(const std::vector<MarkerSheetEntry>& entries, int page) {
    const double scale = 2.0;
    const int w = static_cast<int>(MarkerSheet::PAGE_WIDTH * scale),
              h = static_cast<int>(MarkerSheet::PAGE_HEIGHT * scale);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_t* cr = cairo_create(surface);
    // DrawPage works in points; without this scale its drawing would fill only the top left
    // quarter of the image.
    cairo_scale(cr, scale, scale);
    MarkerSheet::DrawPage(cr, entries, page);
    cairo_destroy(cr);
    // Cairo must finish pending drawing before the pixel memory is read directly.
    cairo_surface_flush(surface);

    std::vector<uint8_t> grey(static_cast<size_t>(w * h));
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // An RGB24 pixel takes four bytes, and on a little-endian machine byte 1 is green. Source rows
    // are `stride` bytes apart, which may be more than w * 4, while `grey` is packed at w bytes a
    // row.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            grey[static_cast<size_t>(y * w + x)] = data[y * stride + x * 4 + 1];  // green
    cairo_surface_destroy(surface);
    // Borrows the vector's buffer, so `grey` must outlive the detection and the image must not be
    // passed to image_u8_destroy.
    image_u8_t image{w, h, w, grey.data()};
    image_u8_t* im = &image;

    apriltag_family_t* family = tag36h11_create();
    apriltag_detector_t* detector = apriltag_detector_create();
    apriltag_detector_add_family(detector, family);
    detector->nthreads = 1;
    zarray_t* detections = apriltag_detector_detect(detector, im);
    std::set<int> ids;
    for (int i = 0; i < zarray_size(detections); ++i) {
        apriltag_detection_t* d;
        zarray_get(detections, i, &d);
        ids.insert(d->id);
    }
    apriltag_detections_destroy(detections);
    // Destroying the detector still touches its families but does not free them, so the family
    // goes last.
    apriltag_detector_destroy(detector);
    tag36h11_destroy(family);
    return ids;
}

// Font caches that cairo keeps for the life of the process are released at exit, so the leak checker sees only
// real leaks.
class FontCacheRelease : public ::testing::Environment {
public:
    void TearDown() override { cairo_debug_reset_static_data(); }
};
// Namespace scope registers the environment before the tests run; googletest then owns the object
// and deletes it.
const auto* const kFontCacheRelease = ::testing::AddGlobalTestEnvironment(new FontCacheRelease);

}  // namespace

TEST(MarkerSheetTest, EveryToyOfTheContentHasItsMarkerOnTheSheet) {
    auto entries = MarkerSheet::FromContent(QCM_CONTENT_DIR);
    ASSERT_EQ(entries.size(), 39u);
    // 39 markers fill three pages of 12 and leave 3, entries 36 to 38, for page index 3.
    EXPECT_EQ(MarkerSheet::PageCount(entries.size()), 4);

    // The last page (3 markers) decodes to exactly its toys' ids.
    std::set<int> expected;
    for (size_t i = 36; i < entries.size(); ++i)
        expected.insert(entries[i].id);
    EXPECT_EQ(DetectOnPage(entries, 3), expected);

    std::set<int> first;
    for (size_t i = 0; i < 12; ++i)
        first.insert(entries[i].id);
    EXPECT_EQ(DetectOnPage(entries, 0), first);
}

TEST(MarkerSheetTest, WritesOnePdfPagePerTwelveMarkers) {
    // The process id keeps test runs going on at the same time from sharing a file.
    auto file = std::filesystem::temp_directory_path() / ("qcm-markers-" + std::to_string(::getpid()) + ".pdf");
    std::vector<MarkerSheetEntry> entries;
    // 13 is one more than a page holds, the smallest count that needs a second page. The ids run
    // from 0 to 480, within the tag family.
    for (int i = 0; i < 13; ++i)
        entries.push_back({i * 40, "Toy " + std::to_string(i)});
    ASSERT_TRUE(MarkerSheet::WritePdf(entries, file));
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string pdf = ss.str();
    EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
    size_t pages = 0;
    // The search text also matches "/Type /Pages", the node of the page tree, so the twelfth
    // character decides whether a hit counts.
    for (size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1))
        if (pdf.compare(at, 12, "/Type /Pages") != 0)
            ++pages;
    EXPECT_EQ(pages, 2u);
    std::filesystem::remove(file);

    // The tag36h11 family has 587 tags, ids 0 to 586, so this is the first id without one.
    EXPECT_THROW(MarkerSheet::WritePdf({{587, "Too far"}}, file), std::invalid_argument);
    std::filesystem::remove(file);
}
