// comic-tool sound: renders a sound file (our synthesis texts included) to WAV, so content can be listened to.
#include <cstdio>

#include "OutputFile.h"
#include "ToolCommand.h"
#include "app/CommandLine.h"
#include "platform/audio/ClipDecoder.h"
#include "platform/audio/WavCodec.h"
#include "platform/engine/Files.h"

namespace {

// Static storage lets the captureless lambda below bind the options to these strings, and RunSound
// read them after parsing.
struct {
    std::string file, out;
} args;

int RunSound() {
    OutputFile::Check(args.out);
    std::string error;
    // A failed decode yields no clip and leaves its reason in error; nothing has been written to
    // the output by this function at that point.
    auto clip = audio::ClipDecoder::DecodeFile(args.file, error);
    if (!clip) {
        std::fprintf(stderr, "comic-tool sound: %s\n", error.c_str());
        return 1;
    }
    if (!engine::Files::WriteAtomic(args.out, audio::WavCodec::Encode(*clip)))
        return 1;
    std::printf("%s: %.2f s, %d channel(s), %d Hz\n", args.out.c_str(), clip->lengthSeconds(), clip->channels(),
                clip->sampleRate());
    return 0;
}

// Initialised during static initialisation, so the command is in the list before main walks it.
// The bool exists only to give the Register call a place to run.
const bool registered = ToolCommand::Register(
    {"sound", "render a sound or music file (.sfx, .score, .wav, .ogg) to a WAV file",
     [](CLI::App& c) {
         c.add_option("FILE", args.file, "the sound or music file")->required();
         c.add_option("OUT.wav", args.out, "the WAV file to write")->required()->check(CommandLine::NotEmpty());
     },
     &RunSound});

}  // namespace
