/*
 * Holds the current stage view as a bare pointer; it is null until set and owns nothing.
 */
#include "core/stage_view.h"

namespace {

StageView* currentView = nullptr;

}  // namespace

void SetStageView(StageView* view) { currentView = view; }

StageView* CurrentStageView() { return currentView; }
