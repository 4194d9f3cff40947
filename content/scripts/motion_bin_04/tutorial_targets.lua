-- The tutorial's targets (stage0.csv): each one gives a lesson something
-- to do: targets to shoot, slow droppers to weave through, sprayers to
-- bomb, item carriers. They never depend on the MILD setting, so the
-- tutorial's demonstration plays back alike whatever the viewer chose.
-- Looks: frames 2 (target) and 3 (sprayer) of ANIM_ENEMY_QUILMET_R
-- (stageex_enemies.lua).

Setting(BULLET_ENEMY_S0_1, 30, 100, 1, "TutorialTarget")
Setting(BULLET_ENEMY_S0_2, 240, 300, 2, "TutorialDropper")
Setting(BULLET_ENEMY_S0_3, 50, 200, 1, "TutorialSwayer")
Setting(BULLET_ENEMY_S0_4, 6000, 1000, 4, "TutorialSprayer")
Setting(BULLET_ENEMY_S0_5, 20, 300, 6, "TutorialTarget")
Setting(BULLET_ENEMY_S0_6, 6000, 1000, 4, "TutorialSprayer")
Setting(BULLET_ENEMY_S0_7, 30, 200, 2, "TutorialParade")
Setting(BULLET_ENEMY_S0_8, 9000, 5000, 10, "TutorialKeeper")

-- Blinks the actor softly (called once a frame).
local function Blink(b)
  b.color = ColorF(1, 1, 1, 0.7 + 0.3 * (math.floor(b.frame / 8) % 2))
end

-- Stays `frames` frames, blinking, running `step(i)` (when given) at the
-- start of its i-th frame; true when it died meanwhile.
local function Stay(b, frames, step)
  for i = 1, frames do
    if step then
      step(i)
    end
    if coyield(0) then
      return true
    end
    Blink(b)
  end
  return false
end

-- Shows its look `frame` and sinks, slowing from `speed` to a stop over
-- `frames` frames.
local function SinkIn(b, frame, speed, frames)
  ShowFrame(b, frame)
  b.angle = 180
  b:SpeedChange(speed, 0, frames)
end

-- Sinks to y vars[1] (60 without args; at speed 2 slowing to 0), stays
-- vars[2] frames (300) and climbs out. It never shoots.
TutorialTarget = {
  update = function(b)
    SinkIn(b, 2, 2, math.max(math.floor(Arg(b, 1, 60) - b.y), 1))
    if Stay(b, Arg(b, 2, 300)) then
      return 1
    end
    return Leave(b, 0, 2, 0)
  end,
}

-- Comes to the top and drops slow bullets straight down every 30 frames
-- for vars[1] frames (360): a column to keep out of.
TutorialDropper = {
  update = function(b)
    SinkIn(b, 3, 2, 36)
    if Stay(b, 40) then
      return 1
    end
    local died = Stay(b, Arg(b, 1, 360), function(i)
      if i % 30 == 0 then
        Create(BULLET, BULLET_NONAME, ANIM_BULLET_B2, b.x, b.y + 10, 180, 1.2)
      end
    end)
    if died then
      return 1
    end
    return Leave(b, 0, 2, 0)
  end,
}

-- Sinks to y vars[1] (70) and sways from side to side by vars[2] pixels
-- (60) for 420 frames, then climbs out.
TutorialSwayer = {
  update = function(b)
    SinkIn(b, 2, 2, 30)
    if Stay(b, 30) then
      return 1
    end
    local x0 = b.x
    local sway = Arg(b, 2, 60)
    local died = Stay(b, 420, function(i)
      b.x = x0 + sway * math.sin(i / 50)
    end)
    if died then
      return 1
    end
    return Leave(b, 0, 2, 0)
  end,
}

-- Sits at the top and sprays slow rings of fourteen every 48 frames for
-- vars[1] frames (420): a screen to clear with a bomb, with gaps wide
-- enough for a beginner.
TutorialSprayer = {
  update = function(b)
    SinkIn(b, 3, 2, 30)
    if Stay(b, 30) then
      return 1
    end
    local died = Stay(b, Arg(b, 1, 420), function(i)
      if i % 48 == 0 then
        Ring(ANIM_BULLET_G2, b.x, b.y + 8, 14, i % 25, 0.8)
      end
    end)
    if died then
      return 1
    end
    return Leave(b, 0, 2, 0)
  end,
}

-- Crosses the field sideways at y vars[1] (50), from its side of the
-- field, and leaves at the other.
TutorialParade = {
  update = function(b)
    ShowFrame(b, 2)
    b.y = Arg(b, 1, 50)
    b.angle = b.x < 128 and 90 or 270
    b.speed = 1.2
    while true do
      if coyield(0) then
        return 1
      end
      Blink(b)
    end
  end,
}

-- The last, tough target: floats in the middle for vars[1] frames (900),
-- then climbs out. Shot down, it bursts into a shower of items.
TutorialKeeper = {
  update = function(b)
    SinkIn(b, 3, 1.5, 50)
    if Stay(b, 50) then
      return 1
    end
    local x0 = b.x
    local died = Stay(b, Arg(b, 1, 900), function(i)
      b.x = x0 + 40 * math.sin(i / 80)
    end)
    if died then
      return 1
    end
    return Leave(b, 0, 2, 0)
  end,
  dead = function(b)
    if b.hit then
      PutSmallItems(b.x, b.y, 12, false)
      CreateScoreText(b.x, b.y - 20, 5000, 1)
    end
  end,
}
