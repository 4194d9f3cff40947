-- The helpers of the stages that MILD eases (stage 3 and the extra stage).
-- They read `game.mild`, so they are kept out of the system chunk, which the
-- demonstrations of stages 1, 2 and the tutorial run whatever MILD the
-- viewer set.

-- True when the MILD setting is on.
function Mild()
  return game.mild == 1
end

-- A bullet speed eased by MILD.
function Pace(v)
  if Mild() then
    return v * 0.75
  end
  return v
end

-- How hard a pattern is in a loop (0 the first, 1 the second): 2 in the
-- second, else 0 in MILD and 1 without.
function Level(loop)
  if loop == 1 then
    return 2
  end
  if game.mild ~= 0 then
    return 0
  end
  return 1
end

-- The factor of a bullet speed at each level.
LevelSpeed = { [0] = 0.75, 1, 1.2 }

-- The n bullets of the first loop made fewer or more for a level (at least
-- one).
local countBy = { [0] = 0.6, 1, 1.4 }
function LevelCount(level, n)
  return math.max(1, math.floor(n * countBy[level] + 0.5))
end
