/*
 * Picks a decoder or synthesizer by file extension and returns a filled sample buffer, or null
 * with a message in `error`. DecodeFile checks and reads the file, then passes its bytes to
 * Decode, which can also be called directly with bytes from elsewhere. `error` is written only on
 * failure.
 */
#include "platform/audio/ClipDecoder.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "platform/audio/OggVorbisDecoder.h"
#include "platform/audio/ScoreSynth.h"
#include "platform/audio/SoundEffectSynth.h"
#include "platform/audio/SynthSyntax.h"
#include "platform/audio/WavCodec.h"
#include "platform/engine/Files.h"

namespace audio {

const std::vector<std::string>& ClipDecoder::Extensions() {
    static const std::vector<std::string> extensions{".wav", ".ogg", ".sfx", ".score"};
    return extensions;
}

std::shared_ptr<SampleBuffer> ClipDecoder::DecodeFile(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    // The error_code overloads report file system failures through `ec` instead of throwing, which
    // keeps null plus `error` as the way these failures come back.
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = file.string() + ": no such sound file";
        return nullptr;
    }
    if (std::filesystem::file_size(file, ec) > kMaxFileBytes) {
        error = file.string() + ": the file is larger than 256 MB; shorten or compress it";
        return nullptr;
    }
    auto bytes = engine::Files::ReadAll(file, kMaxFileBytes);
    if (!bytes) {
        error = file.string() + ": the file cannot be read";
        return nullptr;
    }
    return Decode(*bytes, file.string(), error);
}

std::shared_ptr<SampleBuffer> ClipDecoder::Decode(std::span<const uint8_t> bytes, const std::string& fileName,
                                                  std::string& error) {
    std::string ext = std::filesystem::path(fileName).extension().string();
    // Lower-casing lets "POP.WAV" match ".wav". The lambda takes unsigned char because
    // std::tolower is undefined for negative values other than EOF.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    auto buffer = std::make_shared<SampleBuffer>();
    std::string reason;
    bool ok = false;
    if (ext == ".wav") {
        ok = WavCodec::Decode(bytes, *buffer, reason);
    } else if (ext == ".ogg") {
        ok = OggVorbisDecoder::Decode(bytes, *buffer, reason);
    } else if (ext == ".sfx" || ext == ".score") {
        // The view shares the caller's bytes without copying or a terminating zero, so its length
        // marks the end of the text.
        const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        try {
            *buffer = ext == ".sfx" ? SoundEffectSynth::Render(text, fileName) : ScoreSynth::Render(text, fileName);
            ok = true;
        } catch (const SynthSyntax::Error& e) {
            error = e.what();  // already names the file and line
            return nullptr;
        }
    } else {
        error = fileName + ": unknown sound format '" + ext + "'; use .wav, .ogg, .sfx or .score";
        return nullptr;
    }
    if (!ok) {
        // The decoders' reasons do not pass through the catch above, so the file name is added
        // here.
        error = fileName + ": " + reason;
        return nullptr;
    }
    if (buffer->frames() == 0) {
        error = fileName + ": the sound is empty";
        return nullptr;
    }
    // A sound of exactly 5 seconds stays as decoded. Six seconds of 48000 Hz stereo is 576000
    // samples: 2304000 bytes as float, half that as 16-bit.
    if (buffer->lengthSeconds() > kCompactSeconds)
        buffer->ConvertToInt16();
    return buffer;
}

}  // namespace audio
