// The screens floor's tests run their scripts on the bare host: no classes.
#include "actor_fixture.h"

script::ApiHooks TestScriptApi() { return script::ApiHooks{}; }
