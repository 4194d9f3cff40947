-- Stage 3's hidden boss, Kolven, who comes down after Lorvandel for a
-- player who found the mansion's six secrets: turning beams, then rings
-- (looks, settings and shared helpers in stage3_boss.lua).

-- Four static beams turning around Kolven by `turn` degrees a frame.
local kolvenAngles = { 45, 135, 225, 315 }

local function KolvenBeams(b, turn)
  for _, a in ipairs(kolvenAngles) do
    CreateStaticLaser(BULLET, ANIM_BULLET_SLASERG, "Stage3Beam.update", b.x, b.y, a, 6, 6, 420, { turn, 240 })
    local beam = _bullet()
    if beam then
      b:SetChild(beam)
    end
  end
end

-- Beams every 300 frames, warned 50 frames before, turning one way and then
-- the other; aimed fans between.
local function KolvenOpen(b, loop)
  local level = Level(loop)
  Vars(b).level = level
  if Enter(b, 70) then
    return 1
  end
  ShowGauge(b)
  local full = b.life
  Vars(b).full = full
  local died = Phase(b, 900, full * 0.5, function(i)
    local t = i % 300
    if t == 1 then
      Stage3Warn(b, kolvenAngles, ANIM_BULLET_SLASERG, 50)
    elseif t == 51 then
      KolvenBeams(b, (i % 600 < 300) and 0.3 or -0.3)
    end
    if i % 45 == 20 then
      Fan(ANIM_BULLET_G2, b.x, b.y + 8, AimFrom(b.x, b.y), LevelCount(level, 3), 14,
          1.5 * LevelSpeed[level])
    end
  end)
  if died then
    return 1
  end
  Stage3FadeBeams(b)
  return NextPhase(b, "Stage3Kolven.phase2")
end

-- Rings and aimed shots; near his fall he holds his fire, so that the
-- bullets his fall cancels (each with its score text) are few and spread
-- out, not a block of texts round him.
local function KolvenRings(b)
  local level = Vars(b).level
  local quiet = Vars(b).full * 0.15
  local died = Phase(b, 1000, 0, function(i)
    local firing = b.life > quiet
    if firing and i % 40 == 0 then
      Ring(ANIM_BULLET_G1, b.x, b.y, LevelCount(level, 18), i * 1.7, 1.2 * LevelSpeed[level])
    end
    if firing and i % 90 == 45 then
      for _ = 1, LevelCount(level, 3) do
        CreateBulletAim(ANIM_BULLET_R2, b.x, b.y + 10, 2 * LevelSpeed[level])
      end
    end
    if i % 200 == 100 then
      MoveTo(b, 60 + random(0, 136), 60 + random(0, 30), 60)
    end
  end)
  if died then
    return 1
  end
  return Flee(b)
end

Stage3Kolven = Looped(KolvenOpen, {
  phase2 = KolvenRings,
  dead = function(b)
    Stage3Fall(b)
    Talk(8, "WELL DONE.", "GO ON.")
    Stage3EndStage()
  end,
})
