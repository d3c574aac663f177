#pragma once
// The AprilTag tag36h11 family our markers use: its codes laid out as cells, so that markers can be drawn for
// printing, for showing to a camera and for tests, exactly as the detector expects them.
#include <cstdint>
#include <memory>
#include <vector>

struct apriltag_family;

namespace ar {

class TagFamily {
public:
    struct Deleter {
        void operator()(apriltag_family* family) const;
    };
    using Owned = std::unique_ptr<apriltag_family, Deleter>;

    // A family object of the detector library for one detector alone: the library keeps a detector's decode table
    // in its family and frees it with the detector, so a family is never shared. Throws std::runtime_error when
    // the library cannot make one.
    static Owned Create();
    // Number of codes: ids run from 0 to CodeCount() - 1.
    static int CodeCount();
    // Cells per side of a drawn marker, its white quiet ring included.
    static int GridSize();
    // The marker's cells row by row from the top, 1 = white, 0 = black. Throws std::invalid_argument for an id
    // that is not a code of the family.
    static std::vector<uint8_t> Cells(int id);
    // The marker as a `side` x `side` grey picture (row by row from the top, 255 = white); each cell covers
    // side / GridSize() pixels, rounded. Throws std::invalid_argument for a side below GridSize().
    static std::vector<uint8_t> GreyImage(int id, int side);
};

}  // namespace ar
