/*
 * Decode walks the chunk list once, noting the format fields and where the samples start, and only
 * then checks them and converts each sample to a float. Encode goes the other way, writing a fixed
 * 44-byte header and then 16-bit samples. Both build multi-byte values one byte at a time in
 * little-endian order, so the input needs no alignment. No state is kept between calls.
 */
#include "platform/audio/WavCodec.h"

#include <cmath>
#include <cstring>

namespace audio {

namespace {

uint32_t U32(const uint8_t* p) {
    // The top byte is widened to unsigned before its shift, since a value of 0x80 or more moved up
    // 24 bits does not fit in an int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

void Put32(std::vector<uint8_t>& v, uint32_t x) {
    for (int i = 0; i < 4; ++i)
        v.push_back(static_cast<uint8_t>(x >> (8 * i)));
}
void Put16(std::vector<uint8_t>& v, uint16_t x) {
    v.push_back(static_cast<uint8_t>(x));
    v.push_back(static_cast<uint8_t>(x >> 8));
}
void PutTag(std::vector<uint8_t>& v, const char* tag) {
    for (int i = 0; i < 4; ++i)
        v.push_back(static_cast<uint8_t>(tag[i]));
}

constexpr uint16_t kPcm = 1;
constexpr uint16_t kFloat = 3;
constexpr uint16_t kExtensible = 0xFFFE;

}  // namespace

bool WavCodec::Decode(std::span<const uint8_t> bytes, SampleBuffer& out, std::string& error) {
    // The size test comes first because the two tag comparisons read the first 12 bytes.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        error = "not a RIFF WAVE file";
        return false;
    }
    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    bool haveFormat = false;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        const uint8_t* chunk = bytes.data() + pos;
        const size_t size = U32(chunk + 4);
        // Cannot wrap, as the loop condition guarantees that the 8-byte chunk header lies inside
        // the file.
        const size_t avail = bytes.size() - pos - 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // The fields read below end at byte 24 of the chunk, which is its 8-byte header plus
            // 16 bytes of body.
            if (size < 16 || size > avail) {
                error = "format chunk is truncated";
                return false;
            }
            format = U16(chunk + 8);
            channels = U16(chunk + 10);
            rate = U32(chunk + 12);
            bits = U16(chunk + 22);
            if (format == kExtensible) {
                if (size < 40) {
                    error = "extensible format chunk is truncated";
                    return false;
                }
                format = U16(chunk + 32);  // first two bytes of the sub-format GUID
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // The walk ends here, so the format chunk has to come before the samples; one placed
            // after them is not found.
            data = chunk + 8;
            dataSize = size > avail ? avail : size;  // a data chunk cut short is read as far as it goes
            break;
        }
        if (size > avail)
            break;
        // Chunks are padded to an even length, and the pad byte is not part of the stored size: a
        // 5-byte body advances by 8 + 5 + 1 = 14.
        pos += 8 + size + (size & 1);
    }
    if (!haveFormat) {
        error = "no format chunk";
        return false;
    }
    if (!data) {
        error = "no data chunk";
        return false;
    }
    if (channels < 1 || channels > SampleBuffer::kMaxChannels) {
        error = "unsupported channel count " + std::to_string(channels);
        return false;
    }
    if (rate < static_cast<uint32_t>(SampleBuffer::kMinRate) || rate > static_cast<uint32_t>(SampleBuffer::kMaxRate)) {
        error = "unsupported sample rate " + std::to_string(rate) + " Hz";
        return false;
    }
    const bool pcm = format == kPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool flt = format == kFloat && (bits == 32 || bits == 64);
    if (!pcm && !flt) {
        error = "unsupported encoding (format " + std::to_string(format) + ", " + std::to_string(bits) +
                " bits); use 16-bit PCM or 32-bit float";
        return false;
    }
    const size_t bytesPerSample = bits / 8;
    // A trailing partial frame is dropped: 10 bytes of 16-bit stereo give 10 / 4 = 2 frames. The
    // checks above keep the divisor from being zero.
    const size_t frames = dataSize / (bytesPerSample * channels);
    SampleBuffer buffer(frames, channels, static_cast<int>(rate));
    float* dst = buffer.samples().data();
    const size_t count = frames * channels;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = data + i * bytesPerSample;
        float v = 0.0f;
        if (flt && bits == 32) {
            uint32_t u = U32(p);
            std::memcpy(&v, &u, 4);
        } else if (flt) {
            uint64_t u = U32(p) | (static_cast<uint64_t>(U32(p + 4)) << 32);
            double d;
            std::memcpy(&d, &u, 8);
            v = static_cast<float>(d);
        } else if (bits == 8) {
            // 8-bit samples are unsigned with silence at 128, so 0 becomes -1 and 255 becomes
            // about 0.992.
            v = (static_cast<int>(p[0]) - 128) / 128.0f;
        } else if (bits == 16) {
            v = static_cast<int16_t>(U16(p)) / 32768.0f;
        } else if (bits == 24) {
            // The three bytes go into the top of the word so that the shift back down copies the
            // sign: FF FF FF becomes 0xFFFFFF00, then -1.
            int32_t x = static_cast<int32_t>((p[0] << 8) | (p[1] << 16) | (static_cast<uint32_t>(p[2]) << 24)) >> 8;
            v = static_cast<float>(x) / 8388608.0f;
        } else {
            v = static_cast<float>(static_cast<int32_t>(U32(p)) / 2147483648.0);
        }
        // Float files can hold NaN or infinity, which would spread through later mixing; they
        // become silence.
        dst[i] = std::isfinite(v) ? v : 0.0f;
    }
    // Assigned only on success, so every failure above leaves the caller's buffer as it was.
    out = std::move(buffer);
    return true;
}

std::vector<uint8_t> WavCodec::Encode(const SampleBuffer& buffer) {
    const std::vector<int16_t> pcm = buffer.ToInt16();
    const uint32_t dataBytes = static_cast<uint32_t>(pcm.size() * 2);
    const uint16_t channels = static_cast<uint16_t>(buffer.channels());
    const uint32_t rate = static_cast<uint32_t>(buffer.sampleRate());
    std::vector<uint8_t> v;
    v.reserve(44 + dataBytes);
    PutTag(v, "RIFF");
    // The RIFF size leaves out its own 8-byte header: 44 + dataBytes - 8.
    Put32(v, 36 + dataBytes);
    PutTag(v, "WAVE");
    PutTag(v, "fmt ");
    Put32(v, 16);
    Put16(v, kPcm);
    Put16(v, channels);
    Put32(v, rate);
    // Bytes per second, for example 44100 * 2 channels * 2 bytes = 176400.
    Put32(v, rate * channels * 2);
    Put16(v, static_cast<uint16_t>(channels * 2));
    Put16(v, 16);
    PutTag(v, "data");
    Put32(v, dataBytes);
    for (int16_t s : pcm)
        Put16(v, static_cast<uint16_t>(s));
    return v;
}

}  // namespace audio
