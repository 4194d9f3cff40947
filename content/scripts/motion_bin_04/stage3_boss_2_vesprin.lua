-- Stage 3's second midboss, Vesprin: sweeping static beams, then blue
-- lasers (looks, settings and shared helpers in stage3_boss.lua).

local function VesprinOpen(b, loop)
  local level = Level(loop)
  Vars(b).level = level
  Talk(4, "BUZZ OFF,", "INTRUDER!")
  if Enter(b, 56) then
    return 1
  end
  ShowGauge(b)
  local full = b.life
  -- Two beams held still either side of a safe lane, then two that sweep in
  -- from the sides and narrow the lane; aimed fans between.
  local sweeps = { { 150, 210 }, { 120, 240 } }
  for round = 1, 2 do
    local s = sweeps[round]
    Stage3Warn(b, { s[1], s[2] }, ANIM_BULLET_SLASERP, 50)
    if Wait(50) then
      return 1
    end
    if round == 1 then
      -- Forms without a script: the beams stay still and fade by time.
      CreateStaticLaser(BULLET, ANIM_BULLET_SLASERP, b.x, b.y, s[1], 6, 6, 400)
      local beam = _bullet()
      if beam then
        beam.lifetime = 180
        b:SetChild(beam)
      end
      CreateStaticLaser(BULLET, ANIM_BULLET_SLASERP, b.x, b.y, s[2], 6, 6, 400, { 0, 180 })
      beam = _bullet()
      if beam then
        beam.lifetime = 180
        b:SetChild(beam)
      end
    else
      -- The left beam turns by the script's default, the right one by args.
      CreateStaticLaser(BULLET, ANIM_BULLET_SLASERP, "Stage3Beam.update", b.x, b.y, s[1], 6, 6, 400)
      local beam = _bullet()
      if beam then
        b:SetChild(beam)
      end
      CreateStaticLaser(BULLET, ANIM_BULLET_SLASERP, "Stage3Beam.update", b.x, b.y, s[2], 6, 6, 400,
                        { -0.25, 180 })
      beam = _bullet()
      if beam then
        b:SetChild(beam)
      end
    end
    local died = Phase(b, 200, full * 0.5, function(i)
      if i % 50 == 25 then
        Fan(ANIM_BULLET_G2, b.x, b.y + 8, AimFrom(b.x, b.y), LevelCount(level, 3), 20,
            1.5 * LevelSpeed[level])
      end
    end)
    if died then
      return 1
    end
    if b.life <= full * 0.5 then
      break
    end
  end
  Stage3FadeBeams(b)
  return NextPhase(b, "Stage3Vesprin.phase2")
end

-- Blue lasers fanned at the player from alternating sides of Vesprin, warned
-- first; slow rings between.
local function VesprinLasers(b)
  local level = Vars(b).level
  local died = Phase(b, 660, 0, function(i)
    local t = i % 110
    if t == 1 then
      MoveTo(b, 70 + 116 * (math.floor(i / 110) % 2), 56, 40)
    elseif t == 45 then
      local aim = AimFrom(b.x, b.y)
      local angles = {}
      for k = -1, 1 do
        angles[#angles + 1] = aim + 24 * k
      end
      Stage3Warn(b, angles, ANIM_BULLET_SLASERB, 35)
      Vars(b).aim = aim
    elseif t == 80 then
      for k = -1, 1 do
        CreateBlueLaser(b.x, b.y, Vars(b).aim + 24 * k, 5 * LevelSpeed[level], 5, 100)
      end
    elseif t == 100 then
      Ring(ANIM_BULLET_P1, b.x, b.y, LevelCount(level, 18), i, 1.1 * LevelSpeed[level])
    end
  end)
  if died then
    return 1
  end
  return Flee(b)
end

Stage3Vesprin = Looped(VesprinOpen, {
  phase2 = function(b)
    return VesprinLasers(b)
  end,
  dead = function(b)
    Stage3Fall(b)
    if not Vars(b).fled then
      UnlockAcv(26)
      Talk(4, "MY WINGS!", "")
    end
  end,
})
