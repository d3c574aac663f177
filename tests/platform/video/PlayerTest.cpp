/*
 * Plays recorded clips full screen and checks how playback ends: at the last picture, by the
 * Escape key or by the close button. The parameterised test runs the same start and the same final
 * checks around each ending, so every ending must call back once and leave no current player. A
 * separate test covers a file that cannot be decoded, where no player is made and the callback
 * stays silent.
 */
#include <fstream>

#include "VideoTest.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Input.h"
#include "platform/ui/EventSystem.h"
#include "platform/video/VideoPlayer.h"

namespace {

using namespace videotest;

enum class Ending { AtTheEnd, EscapeKey, CloseButton };

class PlayerTest : public VideoTest, public ::testing::WithParamInterface<Ending> {
protected:
    void SetUp() override {
        VideoTest::SetUp();
        engine::Input::SetScreenSize({2048, 1536});
        GameObject::Create("EventSystem")->AddComponent<ui::EventSystem>();
    }
    // Clears the input after the frame, so that later frames do not see the same key or touch
    // again.
    void Press(engine::Input::Frame f) {
        engine::Input::SetFrame(std::move(f));
        Frame();
        engine::Input::SetFrame({});
    }
};

TEST_P(PlayerTest, PlaysEveryPictureAndEndsOnce) {
    const auto file = RecordSolid(30);
    ASSERT_FALSE(file.empty());
    int finished = 0, shown = 0;
    // The reference is filled only after PlayFullScreen returns, so the callback relies on not
    // being run inside that call. It reads the picture count while the player still exists;
    // afterwards the reference turns empty, which the end of the test checks.
    engine::Ref<VideoPlayer> ref;
    VideoPlayer* player = VideoPlayer::PlayFullScreen(file, [&] {
        ++finished;
        shown = ref->picturesShown();
    });
    ASSERT_NE(player, nullptr);
    ref = player;
    EXPECT_EQ(VideoPlayer::current(), player);
    // Thirty pictures at 30 per second last 1 s; two pictures of slack are allowed.
    EXPECT_NEAR(player->duration(), 1.0, 2.0 / 30);

    Frame(10);
    EXPECT_EQ(player->picturesShown(), 10);
    switch (GetParam()) {
        case Ending::AtTheEnd:
            ASSERT_TRUE(host.RunUntil([&] { return finished > 0; }, 60));
            EXPECT_EQ(shown, 30);
            break;
        case Ending::EscapeKey: {
            engine::Input::Frame f;
            f.keysDown.push_back(engine::KeyCode::Escape);
            Press(f);
            EXPECT_EQ(shown, 10);
            break;
        }
        case Ending::CloseButton: {
            // The close button sits in the top-right corner of the reference canvas.
            const engine::Vector2 at{2048 - 120, 1536 - 120};
            engine::Input::Frame down, up;
            down.touches.push_back({0, at, {}, engine::TouchPhase::Began});
            up.touches.push_back({0, at, {}, engine::TouchPhase::Ended});
            Press(down);
            Press(up);
            break;
        }
    }
    // Two more frames give a second callback the chance to show up and the player time to go away.
    Frame(2);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(VideoPlayer::current(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Endings, PlayerTest,
                         ::testing::Values(Ending::AtTheEnd, Ending::EscapeKey, Ending::CloseButton));

TEST_F(VideoTest, AFileThatIsNoVideoIsNotPlayed) {
    const auto file = dataDir / "broken.mp4";
    std::ofstream(file) << "not a video";
    engine::Debug::Capture log;
    int finished = 0;
    EXPECT_EQ(VideoPlayer::PlayFullScreen(file, [&] { ++finished; }), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "cannot be played"));
    // The failure is reported by the null result alone, even after further frames.
    Frame(2);
    EXPECT_EQ(finished, 0);
}

}  // namespace
