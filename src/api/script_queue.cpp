// `lque`: a first-in, first-out queue of integers for the scripts' own use,
// owned by the Lua object that holds it.
#include <cstdint>
#include <deque>

#include "api/api.h"
#include "script/bind/class.h"
#include "script/bind/errors.h"

namespace {

class ScriptQueue {
 public:
  void Push(int32_t v) { values_.push_back(v); }
  // Removes the front value and returns it; throws when empty.
  int32_t Pop() {
    const int32_t v = Front();
    values_.pop_front();
    return v;
  }
  void Clear() { values_.clear(); }
  int32_t Size() const { return static_cast<int32_t>(values_.size()); }
  // Throws when empty.
  int32_t Front() const {
    if (values_.empty()) throw script::Error("lque is empty");  // raised as the script error
    return values_.front();
  }

 private:
  std::deque<int32_t> values_;
};

}  // namespace

namespace api {

void RegisterScriptQueue(lua_State* L) {
  script::bind::Class<ScriptQueue>(L, "lque")
      .Constructor<>()
      .Method("push", &ScriptQueue::Push)
      .Method("pop", &ScriptQueue::Pop)
      .Method("clear", &ScriptQueue::Clear)
      .ReadOnly("size", &ScriptQueue::Size)
      .ReadOnly("front", &ScriptQueue::Front);
}

}  // namespace api
