/*
 * Sorts event types between the position queue and the frame queue.
 */
#include "stage/stage_event_entry.h"

bool IsPositionEvent(int32_t type) {
  switch (type) {
    case EVENT_ENEMY2:
    case EVENT_BULLET2:
    case EVENT_EFFECT2:
    case EVENT_SCROLLSPEED2:
    case EVENT_SCROLLANGLE2: return true;
    default: return false;
  }
}
