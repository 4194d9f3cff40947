// The API tests build the host with the program's whole script API.
#include "actor_fixture.h"
#include "api/api.h"

script::ApiHooks TestScriptApi() { return api::ScriptApi(); }
