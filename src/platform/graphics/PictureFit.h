#pragma once
// How a photo fills a frame of a fixed size (a camera-sized still, a thumbnail): scaled as little as possible to
// cover the part of the frame that will be seen, a centred rectangle of a given shape (the whole frame unless
// said otherwise), and centred on it. Beyond that part the frame shows more of the photo where the photo
// reaches and repeats its nearest edge where it does not.
#include "platform/graphics/DecodedImage.h"

namespace graphics {

struct PictureFit {
    int width = 0;
    int height = 0;
    // Width / height of the part of the frame that is seen; 0 or less: all of it.
    float visibleAspect = 0;

    // The seen part's size in frame pixels.
    void VisibleSize(double& visibleWidth, double& visibleHeight) const;
    // Frame pixels per photo pixel for a photo of this size.
    double ScaleFor(int pictureWidth, int pictureHeight) const;
    // The photo resampled into the frame: each frame pixel the average of the photo pixels it covers when the
    // photo shrinks, bilinear when it grows. The result is opaque; transparency in the photo is ignored.
    DecodedImage Place(const DecodedImage& picture) const;
};

}  // namespace graphics
