// comic-tool sound: renders a sound file (our synthesis texts included) to WAV, so content can be listened to.
#include <cstdio>

#include "OutputFile.h"
#include "ToolCommand.h"
#include "platform/audio/ClipDecoder.h"
#include "platform/audio/WavCodec.h"
#include "platform/engine/Files.h"

namespace {

int RunSound(const std::vector<std::string>& args) {
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: comic-tool sound FILE OUT.wav\n");
        return 2;
    }
    OutputFile::Check(args[1]);
    std::string error;
    auto clip = audio::ClipDecoder::DecodeFile(args[0], error);
    if (!clip) {
        std::fprintf(stderr, "comic-tool sound: %s\n", error.c_str());
        return 1;
    }
    if (!engine::Files::WriteAtomic(args[1], audio::WavCodec::Encode(*clip)))
        return 1;
    std::printf("%s: %.2f s, %d channel(s), %d Hz\n", args[1].c_str(), clip->lengthSeconds(), clip->channels(),
                clip->sampleRate());
    return 0;
}

const bool registered = ToolCommand::Register(
    {"sound", "FILE OUT.wav", "render a sound or music file (.sfx, .score, .wav, .ogg) to a WAV file", &RunSound});

}  // namespace
