// comic-tool say writes the voice's words to a WAV file that FFmpeg reads, longer for more words, and refuses
// words with nothing to say and unknown languages without writing a file.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ProgramRun.h"

namespace {

using tooltest::ProgramRun;

// Runs comic-tool's say command through the shell and judges the WAV files it leaves in the test's
// folder by asking ffprobe for their rate and length. One test compares lengths across files, so
// they stay until the folder is removed; the other expects failure and no file.
class SayCommand : public ProgramRun {
protected:
    // The WAV's length and rate as ffprobe reads them ("2.345,48000"), or 0 when it cannot.
    double Seconds(const std::string& file, int* rate = nullptr) const {
        const std::string probe =
            "ffprobe -v error -show_entries stream=duration,sample_rate -of csv=p=0 '" + (dir / file).string() + "'";
        FILE* pipe = ::popen(probe.c_str(), "r");
        char line[128] = {};
        const bool read = pipe && std::fgets(line, sizeof line, pipe);
        if (pipe)
            ::pclose(pipe);
        int hz = 0;
        double seconds = 0;
        // The rate is read first, then the length, so "48000,2.345" gives hz 48000 and 2.345
        // seconds. No output or a partial match returns 0 and leaves `rate` untouched.
        if (!read || std::sscanf(line, "%d,%lf", &hz, &seconds) != 2)
            return 0;
        if (rate)
            *rate = hz;
        return seconds;
    }
};

TEST_F(SayCommand, SpeaksEachLanguageAndVoiceIntoAWavFile) {
    const struct {
        const char* args;
        const char* file;
    } cases[] = {
        {"'Hi' hi.wav", "hi.wav"},
        {"'Look, my robot can fly over the big red house today' robot.wav", "robot.wav"},
        {"'Mon robot vole au-dessus de la maison' robot-fr.wav --lang fr", "robot-fr.wav"},
        {"'\xEB\x82\xB4 \xEB\xA1\x9C\xEB\xB4\x87\xEC\x9D\xB4 \xEB\x82\xA0\xEC\x95\x84\xEC\x9A\x94' ko.wav --lang ko",
         "ko.wav"},
        {"'Look, my robot can fly over the big red house today' thought.wav --voice thought", "thought.wav"},
    };
    for (const auto& c : cases) {
        const tooltest::ProgramResult run = Run("comic-tool", std::string("say ") + c.args);
        EXPECT_EQ(run.status, 0) << c.args << "\n" << run.output;
        // Starting from 0 makes a failed probe fail the rate check as well as the length check.
        int rate = 0;
        EXPECT_GT(Seconds(c.file, &rate), 0.2) << c.args;
        EXPECT_EQ(rate, 48000) << c.args;
    }
    // If "hi.wav" lasts 0.5 s, "robot.wav" must exceed 1.5 s. An unreadable "hi.wav" would count
    // as 0 here, but the loop's 0.2 s minimum has already caught it.
    EXPECT_LT(Seconds("hi.wav") * 3, Seconds("robot.wav"));
    // Both files hold the same words, so only the voice can account for the extra length.
    EXPECT_GT(Seconds("thought.wav"), Seconds("robot.wav"));
}

TEST_F(SayCommand, RefusesWordsWithNothingToSayAndUnknownLanguages) {
    for (const char* args :
         {"'?!...' none.wav", "'Hello' none.wav --lang xx", "'Hello' none.wav --voice shout", "'Hello' none.mp3"}) {
        const tooltest::ProgramResult run = Run("comic-tool", std::string("say ") + args);
        EXPECT_NE(run.status, 0) << args;
        EXPECT_FALSE(run.output.empty()) << args;
    }
    // Three of the cases share this name, so one check after the loop covers them all.
    EXPECT_FALSE(std::filesystem::exists(dir / "none.wav"));
    EXPECT_FALSE(std::filesystem::exists(dir / "none.mp3"));
}

}  // namespace
