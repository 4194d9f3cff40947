// Applying a type with its script table, and starting, stepping, chaining and
// stopping the actor's update script.
#include <cstdio>

#include <lua.hpp>

#include "actors/actor_call.h"
#include "actors/bullet.h"
#include "actors/coroutine.h"
#include "core/game.h"
#include "platform/signals.h"
#include "script/bind/call.h"
#include "script/constant_table.h"
#include "script/script.h"

namespace {

std::shared_ptr<Coroutine> StartField(const std::string& table, const char* field, Bullet* b) {
  std::shared_ptr<Coroutine> co = CoroutinePool::Instance().Acquire();
  if (co) co->Start(table, field, b);
  return co;
}

}  // namespace

void Bullet::SetType(BulletType t) {
  type = t;
  typeSetting = LookupBulletSetting(t);
  tag = script::ConstantTable::Instance().FindBulletName(t);
  if (typeSetting.land) priority = PRIORITY_LAND;
  if (typeSetting.name.empty()) {
    ReplaceScript(nullptr);
    return;
  }
  lua_State* L = script::Script::Instance().state();
  const std::string name = typeSetting.name;
  const int top = lua_gettop(L);
  // Every read of the table is protected (see PushField).
  try {
    script::bind::PushGlobal(L, name.c_str());
    if (lua_istable(L, -1)) {
      auto present = [&](const char* field) {
        script::bind::PushField(L, -1, field);
        const bool set = !lua_isnil(L, -1);
        lua_pop(L, 1);
        return set;
      };
      auto takeFunction = [&](const char* field, script::bind::LuaRef& into) {
        script::bind::PushField(L, -1, field);
        if (lua_isfunction(L, -1)) into = script::bind::LuaRef(L, -1);
        lua_pop(L, 1);
      };
      if (Game::Instance().rank == 1 && present("updatex")) {
        ReplaceScript(StartField(name, "updatex", this));
        tag = name + ".updatex";
      } else if (present("update")) {
        ReplaceScript(StartField(name, "update", this));
        tag = name + ".update";
      }
      takeFunction("init", funcInit);
      if (funcInit) CallActorFunction(funcInit, this);
      takeFunction("render", funcRender);
      takeFunction("dead", funcDead);
    }
  } catch (const script::Error&) {
    // Reported; the actor keeps what it took before the failing read.
  }
  lua_settop(L, top);
}

void Bullet::ReplaceScript(std::shared_ptr<Coroutine> co) {
  // A script being replaced goes back to the pool unstepped; the one running
  // right now is released by its own step.
  if (updateScript && !updateScript->running()) {
    CoroutinePool::Instance().Release(std::move(updateScript));
  }
  updateScript = std::move(co);
}

void Bullet::SetTypeWithScript(BulletType t, const std::string* func) {
  type = t;
  typeSetting = LookupBulletSetting(t);
  tag = script::ConstantTable::Instance().FindBulletName(t);
  if (typeSetting.land) priority = PRIORITY_LAND;
  if (func != nullptr) {
    StartScript(*func);
    tag = *func;
  } else {
    ReplaceScript(nullptr);
  }
}

void Bullet::StartScript(const std::string& func) {
  ReplaceScript(CoroutinePool::Instance().Acquire());
  if (!updateScript) return;
  const size_t dot = func.find('.');
  if (dot == std::string::npos) {
    updateScript->Start(func, this);
  } else {
    updateScript->Start(func.substr(0, dot), func.substr(dot + 1), this);
  }
}

void Bullet::StepScript() {
  if (updateScript && !updateScript->finished()) {
    const std::shared_ptr<Coroutine> co = updateScript;
    const bool wasAlive = !isdead;
    co->Step();
    if (updateScript != co) {
      // The script stopped itself while it ran (its actor died or was reset
      // by a call it made): release it now that it has yielded.
      CoroutinePool::Instance().Release(co);
      return;
    }
    if (wasAlive && isdead) Dead();
    return;
  }
  if (updateScript) {
    CoroutinePool::Instance().Release(std::move(updateScript));
    updateScript.reset();
  }
  if (!nextupdate.empty()) {
    const std::string next = std::move(nextupdate);
    nextupdate.clear();
    StartScript(next);
    tag = next;
  }
}

void Bullet::StopScript() {
  if (!updateScript) return;
  std::shared_ptr<Coroutine> co = std::move(updateScript);
  updateScript.reset();
  // The coroutine running right now is never resumed from inside itself; the
  // step that runs it releases it when it yields.
  if (co->running()) return;
  // Once the program is asked to stop, no script runs on: each would only
  // fail as interrupted.
  int32_t resumes = 0;
  while (!co->finished() && resumes < kMaxDeadResumes && !platform::StopRequested()) {
    co->Step();
    ++resumes;
  }
  if (!co->finished() && resumes == kMaxDeadResumes) {
    std::printf(
        "ERROR: the update script of '%s' still runs after %d resumes of its dead "
        "actor; stopped\n\n",
        tag.c_str(), kMaxDeadResumes);
    std::fflush(stdout);
  }
  CoroutinePool::Instance().Release(std::move(co));
}
