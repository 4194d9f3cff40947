// The file manager: finds the pack among the root directories and hands out
// readers that share its current directory.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/factories.h"
#include "file/mapped_file.h"
#include "file/pack_reader.h"

namespace Selene::impl {
namespace {

std::string JoinRoot(const std::string& root, const char* name) {
  if (root.empty()) return name;
  return root.back() == '/' ? root + name : root + '/' + name;
}

class FileManager final : public RefCounted<IFileManager> {
 public:
  void SetRootDirectories(const char* const* dirs, int32_t count) override {
    roots_.clear();
    for (int32_t i = 0; dirs != nullptr && i < count; ++i) {
      roots_.emplace_back(dirs[i] != nullptr ? dirs[i] : "");
    }
  }

  void SetCurrentDirectory(const char* dir) override {
    state_->currentDirectory = dir != nullptr ? dir : "";
  }

  IFile* OpenPack(const char* name, int32_t flags) override {
    if (name == nullptr) return nullptr;
    for (const std::string& root : roots_) {
      const std::string path = JoinRoot(root, name);
      MappedFile* pack = MappedFile::Open(path);
      if (pack == nullptr) continue;
      // Only a readable archive counts as a pack.
      if (PackReader* probe = PackReader::Create(pack, state_)) {
        probe->Release();
        return pack;
      }
      pack->Release();
    }
    return nullptr;
  }

  IPackReader* CreatePackReader(IFile* pack) override { return PackReader::Create(pack, state_); }

 private:
  std::vector<std::string> roots_{""};  // the current directory until set
  std::shared_ptr<PackLookupState> state_ = std::make_shared<PackLookupState>();
};

}  // namespace

IFileManager* CreateFileManager() { return new FileManager(); }

}  // namespace Selene::impl
