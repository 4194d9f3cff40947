// What the actors read of the running stage: its id, the secrets found and
// the actor the stage watches. The stage scene lives above the actors, so it
// sets itself here while it runs and clears itself when it ends.
#pragma once

#include <cstdint>

class Bullet;

class StageView {
 public:
  virtual ~StageView() = default;
  virtual int32_t StageId() const = 0;
  virtual int32_t SecretCount() const = 0;
  // Counts one more secret item found in this stage; returns the new count.
  // A view that keeps no count of its own leaves it as it is.
  virtual int32_t AddSecret() { return SecretCount(); }
  // The actor marked for the player's attention, or null.
  virtual Bullet* WatchedActor() const = 0;
};

// Null clears the view.
void SetStageView(StageView* view);
// The running stage, or null when no stage runs.
StageView* CurrentStageView();
