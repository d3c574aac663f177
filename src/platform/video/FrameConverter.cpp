#include "platform/video/FrameConverter.h"

extern "C" {
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

namespace video {

FrameConverter::~FrameConverter() {
    sws_freeContext(mContext);
}

bool FrameConverter::Convert(const uint32_t* pixels, int width, int height, int strideBytes, AVFrame* out) {
    const bool scaled = width != out->width || height != out->height;
    // Premultiplied pixels over black are exactly the picture composited on black, so alpha can be dropped.
    SwsContext* context =
        sws_getCachedContext(mContext, width, height, AV_PIX_FMT_RGB32, out->width, out->height, AV_PIX_FMT_YUV420P,
                             scaled ? SWS_BILINEAR : SWS_POINT, nullptr, nullptr, nullptr);
    mContext = context;
    if (!context)
        return false;
    if (width != mWidth || height != mHeight) {
        // Studio-range BT.709, as the encoder tags the stream.
        const int* coefficients = sws_getCoefficients(SWS_CS_ITU709);
        sws_setColorspaceDetails(context, coefficients, 1, coefficients, 0, 0, 1 << 16, 1 << 16);
        mWidth = width;
        mHeight = height;
    }
    const uint8_t* src[1] = {reinterpret_cast<const uint8_t*>(pixels)};
    const int srcStride[1] = {strideBytes};
    return sws_scale(mContext, src, srcStride, 0, height, out->data, out->linesize) == out->height;
}

}  // namespace video
