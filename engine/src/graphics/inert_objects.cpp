// The font and the line renderer: the program creates them and calls
// Begin/End on the line renderer, but nothing is ever drawn with either.
#include "graphics/inert_objects.h"

#include "common/object.h"

namespace Selene::impl {
namespace {

class Font final : public RefCounted<IFont> {};

class LineRenderer final : public RefCounted<ILineRenderer> {
 public:
  void Begin(int32_t) override {}
  void End() override {}
};

}  // namespace

IFont* CreateInertFont() { return new Font; }
ILineRenderer* CreateInertLineRenderer() { return new LineRenderer; }

}  // namespace Selene::impl
