// The start-up's tests run the program's own start-up, which builds the host
// with the whole script API: every test of this program builds it so.
#include "api/api.h"
#include "test_script_api.h"

script::ApiHooks TestScriptApi() { return api::ScriptApi(); }
