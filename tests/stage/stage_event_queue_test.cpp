#include <gtest/gtest.h>
#include <lua.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "stage/stage_event.h"
#include "stage_event_holder.h"

namespace {

// Records what the scene was asked to do: "<type>:<frame or posB>", and the
// frame of the stage it happened in.
class RecordingActions final : public StageEventActions {
 public:
  void Execute(const StageEventEntry& e) override {
    log.push_back(std::to_string(frameNumber) + "@" + std::to_string(e.type) + ":" +
                  (IsPositionEvent(e.type) ? std::to_string(static_cast<int>(e.posB))
                                           : std::to_string(e.frame)));
  }
  int frameNumber = 0;
  std::vector<std::string> log;
};

// Drives a StageEvent as the stage frame does: position queue, frame queue,
// then one more frame of delay; the scroll moves by `scroll.speed` along y.
class StageEventQueueTest : public StageEventHolderTest {
 protected:
  void Load(const std::string& text) {
    testing::internal::CaptureStdout();
    events->Parse(text);
    testing::internal::GetCapturedStdout();
  }

  void RunFrames(int n) {
    for (int i = 0; i < n; ++i) {
      events->RunPositionEvents(scroll, actions);
      events->RunFrameEvents(scroll, eventDelay, skipEvents, actions);
      ++eventDelay;
      scroll.y += scroll.speed;
      ++actions.frameNumber;
    }
  }

  RecordingActions actions;
  ScrollPosition scroll;
  int32_t eventDelay = 0;
  bool skipEvents = false;
};

using Log = std::vector<std::string>;

TEST_F(StageEventQueueTest, FrameIsTheDelayAfterThePreviousTimedEvent) {
  // Frames 30 and 0 run together, 30 frames after the previous event; 1 is the next frame.
  Load("BGM\nENEMY,30,BULLET_A\nENEMY,0,BULLET_A\nEFFECT,1,BULLET_A\nTEXT,2,0,0,0,t");
  RunFrames(40);
  EXPECT_EQ(actions.log, (Log{"0@11:0", "30@0:30", "30@0:0", "31@2:1", "33@12:2"}));
  EXPECT_EQ(events->CurrentEvent(), nullptr);
}

TEST_F(StageEventQueueTest, EveryTimedSceneEventIsHandedOverWhenDue) {
  Load(
      "SCROLLSPEED,1\nSCROLLANGLE,1\nBGCOLOR,1\nBGFADEOUT,1\nBGFADEIN,1\nFACE,1\nFACESTR,1\n"
      "SNOWNUM,1\nDSNOWNUM,1\nWAIT,1\nBGM");
  RunFrames(20);
  EXPECT_EQ(actions.log, (Log{"1@6:1", "2@7:1", "3@10:1", "4@13:1", "5@14:1", "6@15:1", "7@16:1",
                              "8@17:1", "9@18:1", "10@11:0"}));
}

TEST_F(StageEventQueueTest, SnowEffectSpawnEventsAreConsumedWithoutAction) {
  Load("ENEMY,0,BULLET_EFFECT_SNOW\nEFFECT,0,BULLET_EFFECT_SNOW,ANIM_NONE,0,0,0,0,1\nBGM");
  RunFrames(1);
  EXPECT_EQ(actions.log, (Log{"0@11:0"}));
}

TEST_F(StageEventQueueTest, BulletAndUnknownTypesStopTheFrameQueueForGood) {
  for (const char* blocker : {"BULLET,0", "FIELD_W,0", "ANIM_NONE,0"}) {
    Load(std::string("BGM\n") + blocker + "\nBGM");
    actions.log.clear();
    eventDelay = 0;
    RunFrames(100);
    EXPECT_EQ(actions.log.size(), 1u) << blocker;
    ASSERT_NE(events->CurrentEvent(), nullptr) << blocker;
    EXPECT_EQ(events->frameAt(), 1u) << blocker;
  }
}

TEST_F(StageEventQueueTest, SkipWithCountOneDropsEverythingUpToTheNextSkip) {
  Load(
      "SKIP,1\nWAIT,500\nENEMY,0,BULLET_A\nBULLET,9\nSKIP,1\nBGM\nSKIP,0\nTEXT,5,0,0,0,t\nSKIP,"
      "2\nBGM");
  RunFrames(1);
  // The blocking BULLET and the WAIT are dropped in the first frame as well.
  EXPECT_TRUE(actions.log.empty());
  EXPECT_FALSE(skipEvents);
  EXPECT_EQ(events->frameAt(), 7u);
  RunFrames(10);
  EXPECT_EQ(actions.log, (Log{"5@12:5", "5@11:0"}));
}

TEST_F(StageEventQueueTest, SkipAndWaitPosIgnoreTheFrameDelay) {
  scroll.speed = 2.0f;
  Load("SKIP,0\nWAITPOS,0,10\nBGM");
  RunFrames(1);
  EXPECT_EQ(events->frameAt(), 1u);  // SKIP ran at delay 0, WAITPOS waits for y 10
  RunFrames(4);
  EXPECT_TRUE(actions.log.empty());
  RunFrames(1);
  EXPECT_EQ(actions.log, (Log{"5@11:0"}));
}

TEST_F(StageEventQueueTest, PositionEventsFireWithinHalfAFramesTravel) {
  scroll.speed = 1.0f;
  // Both at y 3 fire in the same frame; one at y 3.5 is half a frame away: never.
  Load("ENEMY2,0,3\nEFFECT2,0,3\nSCROLLSPEED2,0,3.5\nSCROLLANGLE2,0,9");
  RunFrames(20);
  EXPECT_EQ(actions.log, (Log{"3@3:3", "3@5:3"}));
  EXPECT_EQ(events->positionAt(), 2u);
}

TEST_F(StageEventQueueTest, APositionEntryBehindBullet2NeverFires) {
  scroll.speed = 1.0f;
  Load("ENEMY2,0,1\nBULLET2,0,2\nENEMY2,0,3");
  RunFrames(10);
  EXPECT_EQ(actions.log, (Log{"1@3:1"}));
}

TEST_F(StageEventQueueTest, NoPositionEventFiresWithoutScrolling) {
  Load("ENEMY2,0,0\nWAITPOS,0,0\nBGM");
  RunFrames(5);
  EXPECT_TRUE(actions.log.empty());
}

TEST(ReachedScrollPosition, ComputesInSinglePrecision) {
  // Speed 2 gives the bound 1. The distance² of this point is just below 1
  // in real numbers, but its float terms add up to exactly 1: not reached.
  const ScrollPosition scroll{0.0f, 0.0f, 2.0f};
  const float dx = 0x1.ffec18p-1f;
  const float dy = 0x1.1d88p-6f;
  EXPECT_LT(double{dx} * dx + double{dy} * dy, 1.0);
  EXPECT_FALSE(ReachedScrollPosition(dx, dy, scroll));
  // Relative to the scroll position, and below the bound.
  EXPECT_TRUE(ReachedScrollPosition(10.0f + 0.5f, 20.0f + 0.5f, {10.0f, 20.0f, 2.0f}));
  EXPECT_FALSE(ReachedScrollPosition(1.0f, 0.0f, scroll));
}

}  // namespace
