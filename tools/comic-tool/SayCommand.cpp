// comic-tool say TEXT OUT.wav [--lang en|fr|ko] [--voice speech|thought]: the words as the comics read them aloud,
// in a WAV file at the mixer's rate, so that the voice can be listened to and looked at.
#include <cstdio>
#include <stdexcept>
#include <string>

#include "OutputFile.h"
#include "ToolCommand.h"
#include "app/CommandLine.h"
#include "platform/audio/AudioSettings.h"
#include "platform/audio/WavCodec.h"
#include "platform/engine/Files.h"
#include "platform/speech/SpeechService.h"

namespace {

// CLI11 writes into these fields while it parses and RunSay reads them afterwards; "en" and
// "speech" stand when their options are not given.
struct {
    std::string text, out;
    std::string language = "en";
    std::string voice = "speech";
} args;

int RunSay() {
    // The output name is checked before any speech is made, so a refused name costs no synthesis.
    OutputFile::Check(args.out, ".wav");
    speech::SpeechService& service = speech::SpeechService::Shared();
    // Any voice other than "thought" becomes Speech here, which is enough because the option below
    // admits just those two words.
    const speech::SpeechLine line{args.text, args.language,
                                  args.voice == "thought" ? speech::Voice::Thought : speech::Voice::Speech};
    const speech::SpeechService::Clip clip = service.Wait(line, audio::AudioSettings::kDefaultSampleRate);
    // The service is asked first whether it works at all, so that its own error is reported; past
    // this test an empty clip is put down to the text, such as "..." with no letter or digit.
    if (!service.available())
        throw std::runtime_error(service.error());
    if (!clip)
        throw std::runtime_error("\"" + args.text + "\" has nothing the voice can say (no letter or digit)");
    // The clip is dereferenced here, so this must stay after the test for an empty one.
    if (!engine::Files::WriteAtomic(args.out, audio::WavCodec::Encode(*clip)))
        return 1;
    std::printf("%s: %.2f s, %d Hz\n", args.out.c_str(), clip->lengthSeconds(), clip->sampleRate());
    return 0;
}

const bool registered = ToolCommand::Register(
    {"say", "speak words in the voice that reads the comics aloud, into a WAV file",
     [](CLI::App& c) {
         c.add_option("TEXT", args.text, "the words")->required();
         c.add_option("OUT.wav", args.out, "the WAV file to write")->required()->check(CommandLine::NotEmpty());
         c.add_option("--lang", args.language, "the language that reads them: en (default), fr or ko")
             ->check(CLI::IsMember({"en", "fr", "ko"}));
         c.add_option("--voice", args.voice, "speech (default) or thought, the softer, slower voice of a thought")
             ->check(CLI::IsMember({"speech", "thought"}));
     },
     &RunSay, false});

}  // namespace
