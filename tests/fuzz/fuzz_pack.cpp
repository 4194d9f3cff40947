// Opens arbitrary bytes as a pack and reads every entry it lists, from the
// root and from a current directory.
#include <zip.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/factories.h"
#include "file/memory_file.h"

namespace {

void ReadEveryEntry(Selene::IPackReader* reader, const uint8_t* data, size_t size) {
  // The entry names as libzip lists them, unchecked, so the reader's own
  // name handling sees them raw.
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(data, size, 0, &error);
  zip_t* archive = source != nullptr ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
  if (archive == nullptr && source != nullptr) zip_source_free(source);
  zip_error_fini(&error);
  if (archive == nullptr) return;

  const zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* name = zip_get_name(archive, static_cast<zip_uint64_t>(i), 0);
    if (name == nullptr) continue;
    reader->IsExist(name);
    if (Selene::IFile* file = reader->Open(name)) {
      const auto* bytes = static_cast<const volatile uint8_t*>(file->GetData());
      if (file->GetSize() > 0) (void)bytes[file->GetSize() - 1];
      file->Release();
    }
  }
  zip_discard(archive);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Selene::IFileManager* manager = Selene::impl::CreateFileManager();
  auto* pack =
      new Selene::impl::MemoryFile("fuzz.spb", Selene::impl::ByteBuffer(data, data + size));
  Selene::IPackReader* reader = manager->CreatePackReader(pack);
  pack->Release();
  if (reader == nullptr) return 0;
  for (const char* dir : {"", "img"}) {
    manager->SetCurrentDirectory(dir);
    ReadEveryEntry(reader, data, size);
  }
  reader->Release();
  return 0;
}
