/*
 * Exercises StageEvent::Load against an in-memory pack of named texts. TextPack hands out File
 * objects that count themselves in and out, so a test can check that every opened file was
 * released. The tests pin which file and title each stage id loads, that the text stops at its
 * first zero byte, that a reload resets both cursors and queues, and that a missing file fails
 * while still naming the stage and clearing its events.
 */
#include <gtest/gtest.h>
#include <selene/Selene.h>
#include <lua.hpp>

#include <map>
#include <memory>
#include <string>

#include "stage/stage_event.h"
#include "stage_event_holder.h"

namespace {

// A pack of named texts that counts the files it lends and gets back.
class TextPack final : public Selene::IPackReader {
 public:
  std::map<std::string, std::string> files;
  int open = 0;

  // The pack lives on the test's stack, so its own references are not counted.
  int32_t AddRef() override { return 1; }
  int32_t Release() override { return 1; }
  bool IsExist(const char* name) override { return files.count(name) != 0; }
  Selene::IFile* Open(const char* name) override {
    if (!IsExist(name)) return nullptr;
    // Goes up by one per file lent, and down again when that file's last reference is released.
    ++open;
    return new File(this, files.at(name));
  }

 private:
  class File final : public Selene::IFile {
   public:
    File(TextPack* pack, std::string bytes) : pack_(pack), bytes_(std::move(bytes)) {}
    int32_t AddRef() override { return ++refs_; }
    // At the last release, the file takes itself off the pack's count and deletes itself.
    int32_t Release() override {
      if (--refs_ > 0) return refs_;
      --pack_->open;
      delete this;
      return 0;
    }
    const void* GetData() override { return bytes_.data(); }
    int32_t GetSize() override { return static_cast<int32_t>(bytes_.size()); }
    const char* GetName() override { return "file"; }

   private:
    TextPack* pack_;
    std::string bytes_;
    int32_t refs_ = 1;
  };
};

// Running entries here only moves the queue cursors; nothing is executed.
class NoActions final : public StageEventActions {
 public:
  void Execute(const StageEventEntry&) override {}
};

class StageEventLoadTest : public StageEventHolderTest {
 protected:
  TextPack pack;
};

TEST_F(StageEventLoadTest, EachStageReadsItsOwnFile) {
  const struct {
    int32_t stage;
    const char* file;
    const char* title;
  } cases[] = {
      {0, "stage1.csv", "STAGE 1"},
      {1, "stage2.csv", "STAGE 2"},
      {2, "stage3.csv", "STAGE 3"},
      {6, "stageEx.csv", "STAGE 'EX'"},
      {255, "stage0.csv", "TUTORIAL"},
      {4, "stage0.csv", "TUTORIAL"},  // another id keeps the names of the last load
  };
  // Each file waits as many frames as the number of its stage.
  for (const auto& c : cases) {
    // Stage 4 gets no file of its own. It loads stage0.csv, left by the stage-255 case before it,
    // so its first event waits 255 frames.
    if (c.stage != 4) pack.files[c.file] = "WAIT," + std::to_string(c.stage);
  }
  for (const auto& c : cases) {
    EXPECT_TRUE(events->Load(pack, c.stage));
    EXPECT_EQ(events->stage(), c.stage);
    EXPECT_EQ(events->fileName(), c.file);
    EXPECT_EQ(events->title(), c.title);
    ASSERT_NE(events->CurrentEvent(), nullptr);
    EXPECT_EQ(events->CurrentEvent()->frame, c.stage == 4 ? 255 : c.stage);
  }
  // Zero here means Load released every file it opened.
  EXPECT_EQ(pack.open, 0);
}

TEST_F(StageEventLoadTest, TheTextEndsAtItsFirstZeroByte) {
  // A length of 21 keeps the zero byte and the third WAIT, yet only two entries are made. An empty
  // text then leaves no current event.
  pack.files["stage1.csv"] = std::string("WAIT,1\nWAIT,2\0WAIT,3\n", 21);
  ASSERT_TRUE(events->Load(pack, 0));
  EXPECT_EQ(events->frameEvents().size(), 2u);
  pack.files["stage1.csv"] = "";
  ASSERT_TRUE(events->Load(pack, 0));
  EXPECT_EQ(events->CurrentEvent(), nullptr);
}

TEST_F(StageEventLoadTest, ALoadStartsBothQueuesAfresh) {
  pack.files["stage1.csv"] = "BGM\nBGM\nWAIT,5\nENEMY2,0,0\nENEMY2,0,1";
  ASSERT_TRUE(events->Load(pack, 0));
  int32_t delay = 0;
  bool skip = false;
  NoActions actions;
  // One of the two position entries runs and the other waits. The frame run passes both BGM lines
  // and stops at the WAIT, which gives cursors of 2 and 1.
  events->RunPositionEvents({0.0f, 0.0f, 1.0f}, actions);
  events->RunFrameEvents({}, delay, skip, actions);
  ASSERT_EQ(events->frameAt(), 2u);
  ASSERT_EQ(events->positionAt(), 1u);
  ASSERT_TRUE(events->Load(pack, 0));
  EXPECT_EQ(events->frameAt(), 0u);
  EXPECT_EQ(events->positionAt(), 0u);
  EXPECT_EQ(events->frameEvents().size(), 3u);
}

// The stage and file name still switch to the requested stage, and both queues end up empty.
TEST_F(StageEventLoadTest, AMissingFileShowsTheBoxAndLeavesNoEventsOfAnEarlierStage) {
  pack.files["stage1.csv"] = "BGM\nWAIT,5\nENEMY2,0,0";
  ASSERT_TRUE(events->Load(pack, 0));
  testing::internal::CaptureStderr();
  EXPECT_FALSE(events->Load(pack, 1));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            ".\\stageevent (line 280): ステージを読み込めませんでした\n");
  EXPECT_EQ(events->stage(), 1);
  EXPECT_EQ(events->fileName(), "stage2.csv");
  EXPECT_EQ(events->CurrentEvent(), nullptr);  // the stage clears once its field is empty
  EXPECT_TRUE(events->frameEvents().empty());
  EXPECT_TRUE(events->positionEvents().empty());
}

}  // namespace
