#pragma once
// The time line a recording's inputs share: seconds of unscaled game time since the clock was made. Game time
// advances by a fixed step while a recording captures frames, so picture and sound stay in step however long a
// frame really takes.
namespace video {

class RecordingClock {
public:
    RecordingClock();
    double time() const;

private:
    double mStart;
};

}  // namespace video
