// Where the engine core comes from. The program loads the engine module
// "Selene.so" from its own directory; tests hand start-up another source
// through app::SetEngineLibrary.
#pragma once

#include <memory>
#include <string>

#include "selene/Selene.h"

class EngineLibrary {
 public:
  virtual ~EngineLibrary() = default;

  // False when the library cannot be opened.
  virtual bool Load() = 0;
  // The export "CreateCore", or null when the library has none.
  virtual CreateCoreFn FindCreateCore() = 0;
  virtual void Unload() = 0;
};

// The shared library at `path`, opened with dlopen.
std::unique_ptr<EngineLibrary> MakeSharedLibrary(std::string path);
