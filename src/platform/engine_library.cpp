/*
 * Wraps a dlopen handle as an EngineLibrary: Load opens the stored path, FindCreateCore looks up
 * CreateCore once Load has succeeded, and Unload closes the module.
 */
#include "platform/engine_library.h"

#include <dlfcn.h>

namespace {

class SharedLibrary final : public EngineLibrary {
 public:
  explicit SharedLibrary(std::string path) : path_(std::move(path)) {}
  ~SharedLibrary() override { Unload(); }

  bool Load() override {
    handle_ = dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL);
    return handle_ != nullptr;
  }

  CreateCoreFn FindCreateCore() override {
    if (handle_ == nullptr) return nullptr;
    return reinterpret_cast<CreateCoreFn>(dlsym(handle_, "CreateCore"));
  }

  void Unload() override {
    if (handle_ != nullptr) dlclose(handle_);
    // The handle is cleared so the destructor's second Unload, and any later lookup, do nothing.
    handle_ = nullptr;
  }

 private:
  std::string path_;
  void* handle_ = nullptr;
};

}  // namespace

std::unique_ptr<EngineLibrary> MakeSharedLibrary(std::string path) {
  return std::make_unique<SharedLibrary>(std::move(path));
}
