#pragma once
// Turns captured pictures (premultiplied native-endian ARGB rows, any size) into the encoder's 4:2:0 pictures
// at the video size, scaling when the sizes differ.
#include <cstdint>

struct AVFrame;
struct SwsContext;

namespace video {

// The same-size conversion compiled for one instruction set; the converter takes the best the processor has, and
// every set gives the same bytes.
enum class InstructionSet { Portable, Avx2 };
using SameSizeKernel = void (*)(const uint32_t* pixels, int strideBytes, AVFrame* out);
SameSizeKernel SameSizeKernelFor(InstructionSet set);
bool CpuHasAvx2();

class FrameConverter {
public:
    FrameConverter() = default;
    ~FrameConverter();
    FrameConverter(const FrameConverter&) = delete;
    FrameConverter& operator=(const FrameConverter&) = delete;

    // Fills `out` (allocated at the video size); false when the converter cannot be made for these sizes.
    bool Convert(const uint32_t* pixels, int width, int height, int strideBytes, AVFrame* out);

private:
    SwsContext* mContext = nullptr;
    int mWidth = 0, mHeight = 0;  // the source size the context is set up for
};

}  // namespace video
