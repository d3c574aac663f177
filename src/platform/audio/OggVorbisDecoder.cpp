/*
 * Feeds a block of bytes in memory to libvorbisfile through read, seek and tell callbacks and
 * gathers the float output into one interleaved SampleBuffer. The format is checked once after
 * opening, then blocks are pulled until the library reports the end. The output buffer is replaced
 * only on success, so a failed decode leaves the caller's old sound as it was.
 */
#include "platform/audio/OggVorbisDecoder.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace audio {

namespace {

// `pos` stays within 0..bytes.size(): Read stops at the end and Seek refuses targets outside. The
// subtraction in Read relies on this.
struct MemoryStream {
    std::span<const uint8_t> bytes;
    size_t pos = 0;
};

size_t Read(void* dst, size_t size, size_t count, void* source) {
    auto* s = static_cast<MemoryStream*>(source);
    if (size == 0)
        return 0;
    const size_t want = size * count;
    const size_t n = std::min(want, s->bytes.size() - s->pos);
    std::memcpy(dst, s->bytes.data() + s->pos, n);
    s->pos += n;
    return n / size;
}

int Seek(void* source, ogg_int64_t offset, int whence) {
    auto* s = static_cast<MemoryStream*>(source);
    ogg_int64_t base = whence == SEEK_SET   ? 0
                       : whence == SEEK_CUR ? static_cast<ogg_int64_t>(s->pos)
                                            : static_cast<ogg_int64_t>(s->bytes.size());
    const ogg_int64_t target = base + offset;
    if (target < 0 || target > static_cast<ogg_int64_t>(s->bytes.size()))
        return -1;
    s->pos = static_cast<size_t>(target);
    return 0;
}

long Tell(void* source) {
    return static_cast<long>(static_cast<MemoryStream*>(source)->pos);
}

// A bound on decoded length (one hour of stereo at 48 kHz) so that a damaged header cannot exhaust memory.
constexpr size_t kMaxSamples = size_t{3600} * 48000 * 2;

}  // namespace

bool OggVorbisDecoder::Decode(std::span<const uint8_t> bytes, SampleBuffer& out, std::string& error) {
    MemoryStream stream{bytes, 0};
    ov_callbacks callbacks{&Read, &Seek, nullptr, &Tell};
    OggVorbis_File file;
    if (ov_open_callbacks(&stream, &file, nullptr, 0, callbacks) != 0) {
        error = "not an Ogg Vorbis stream";
        return false;
    }
    const vorbis_info* info = ov_info(&file, -1);
    // A missing info block becomes 0 channels and 0 Hz, which the range test below rejects.
    const int channels = info ? info->channels : 0;
    const long rate = info ? info->rate : 0;
    if (channels < 1 || channels > SampleBuffer::kMaxChannels || rate < SampleBuffer::kMinRate ||
        rate > SampleBuffer::kMaxRate) {
        ov_clear(&file);
        error =
            "unsupported stream format (" + std::to_string(channels) + " channels, " + std::to_string(rate) + " Hz)";
        return false;
    }
    std::vector<float> samples;
    int section = 0;
    for (;;) {
        float** pcm = nullptr;
        const long frames = ov_read_float(&file, &pcm, 4096, &section);
        if (frames == OV_HOLE)
            continue;  // a gap in the stream; keep what follows
        if (frames < 0) {
            ov_clear(&file);
            error = "the stream is damaged (vorbis error " + std::to_string(frames) + ")";
            return false;
        }
        if (frames == 0)
            break;
        // A chained stream can change its channel count between sections, and indexing pcm with
        // the old count could then run past the arrays.
        const vorbis_info* now = ov_info(&file, section);
        if (!now || now->channels != channels) {
            ov_clear(&file);
            error = "the channel count changes inside the stream";
            return false;
        }
        if (samples.size() + static_cast<size_t>(frames) * channels > kMaxSamples) {
            ov_clear(&file);
            error = "the stream is longer than one hour";
            return false;
        }
        for (long f = 0; f < frames; ++f)
            for (int c = 0; c < channels; ++c) {
                // The library gives one array per channel, so this loop interleaves them. NaN and
                // infinity become silence before they can spread into a mix.
                const float v = pcm[c][f];
                samples.push_back(std::isfinite(v) ? v : 0.0f);
            }
    }
    ov_clear(&file);
    // Starts with no frames because the decoded vector is moved in. The format has passed the same
    // limits above, so the constructor does not throw over it.
    SampleBuffer buffer(0, channels, static_cast<int>(rate));
    buffer.samples() = std::move(samples);
    out = std::move(buffer);
    return true;
}

}  // namespace audio
