/*
 * Copies a file out of the pack into a string, and shows the box used when a stage's event file is
 * missing.
 */
#include "stage/stage_event_file.h"

#include <selene/Selene.h>

#include <cstring>

#include "platform/message_box.h"

bool ReadPackFile(Selene::IPackReader& pack, const std::string& name, std::string* text) {
  if (!pack.IsExist(name.c_str())) return false;
  Selene::IFile* file = pack.Open(name.c_str());
  if (file == nullptr) return false;
  const char* data = static_cast<const char*>(file->GetData());
  const int32_t size = file->GetSize();
  // A null data pointer or a size of 0 or less gives an empty text, and the call still returns
  // true.
  const size_t length = data == nullptr || size <= 0 ? 0 : static_cast<size_t>(size);
  text->clear();
  if (length > 0) {
    const void* zero = std::memchr(data, '\0', length);
    // The copy stops at the first zero byte, so a trailing terminator is not kept.
    text->assign(data, zero != nullptr ? static_cast<const char*>(zero) - data : length);
  }
  file->Release();
  return true;
}

void ShowStageFileMissing() {
  platform::ShowMessageBox(".\\stageevent (line 280)", "ステージを読み込めませんでした",
                           platform::MessageBoxKind::Information);
}
