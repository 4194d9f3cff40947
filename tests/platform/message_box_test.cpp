#include "platform/message_box.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/env_guard.h"

namespace {

TEST(MessageBox, HeadlessWritesCaptionAndTextToStandardErrorOnly) {
  // A display is named, but the run is headless: no box may open (it would
  // block the test until its timeout).
  platformtest::EnvGuard env;
  env.Set("QV_HEADLESS", "1");
  env.Set("DISPLAY", ":0");
  const std::string caption = ".\\game (line 338)";
  const std::string text = "パックファイルがありません\n二行目";
  for (auto kind : {platform::MessageBoxKind::Information, platform::MessageBoxKind::Error}) {
    testing::internal::CaptureStderr();
    platform::ShowMessageBox(caption, text, kind);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), caption + ": " + text + "\n");
  }
}

}  // namespace
