-- Stage 3, the mansion: its midbosses, its boss and the hidden boss.
--   Tambrel (first midboss): fans and rings, then two orbiting hands.
--   Vesprin (second midboss): sweeping static beams, then blue lasers.
--   Lorvandel (boss): fans, then her chandelier, then a spiral with lasers;
--   her fall ends the stage, unless the player found the stage's six
--   secrets: then Kolven comes down (route A) and his fall ends it.
-- Every phase ends early when the boss is shot down far enough and at the
-- latest after its time; a boss that outlasts its last phase flees, and a
-- fled boss unlocks no achievement. Second loop: `updatex`, denser and
-- faster; MILD (`game.mild`) thins the bullets and slows them.

local function Look(anim, x, y, w, h, boxW, boxH, frames)
  RegisterAnimationInfo(anim, TEXTURE_BGOBJ, frames or 1, 8, x, y, w, h, true)
  if boxW then
    SetCollisionRect(anim, 0, 0, boxW, boxH)
  end
end
Look(ANIM_ENEMY_TAMBREL, 0, 256, 64, 64, 40, 40)
Look(ANIM_ENEMY_TAMBRELL, 64, 256, 32, 32)
Look(ANIM_ENEMY_TAMBRELR, 96, 256, 32, 32)
Look(ANIM_ENEMY_VESPRIN, 128, 256, 64, 64, 40, 40)
Look(ANIM_ENEMY_LORVANDEL, 192, 256, 72, 80, 40, 48)
Look(ANIM_ENEMY_CHANDELIER, 264, 256, 96, 48, 72, 24)
Look(ANIM_ENEMY_KOLVEN, 360, 256, 80, 88, 44, 52)

local function Setting(type, life, score, items, name, dispname)
  RegisterBulletSetting(type, BulletSetting(life, score, items, 1, false, name, dispname))
end
Setting(BULLET_ENEMY_TAMBREL1, 42000, 30000, 16, "Stage3Tambrel", "TAMBREL")
Setting(BULLET_ENEMY_TAMBREL2, 1, 0, 0, "Stage3TambrelHand", "")
Setting(BULLET_ENEMY_VESPRIN, 52000, 40000, 20, "Stage3Vesprin", "VESPRIN")
Setting(BULLET_ENEMY_LORVANDEL, 50000, 100000, 30, "Stage3Lorvandel", "LORVANDEL")
Setting(BULLET_ENEMY_CHANDELIER, 1, 0, 0, "Stage3Chandelier", "")
Setting(BULLET_ENEMY_KOLVEN, 70000, 200000, 40, "Stage3Kolven", "KOLVEN")

-- How hard a pattern is: 1 in the first loop, 2 in the second, 0 in MILD.
local function Level(hard)
  if hard then
    return 2
  end
  if game.mild ~= 0 then
    return 0
  end
  return 1
end
local speedBy = { [0] = 0.75, 1, 1.2 }
local countBy = { [0] = 0.6, 1, 1.4 }

local function Count(level, n)
  return math.max(1, math.floor(n * countBy[level] + 0.5))
end

local function AimAt(b)
  local p = game.player
  if p then
    return Angle(b.x, b.y, p.x, p.y)
  end
  return 180
end

local function Fan(b, anim, n, step, speed)
  local aim = AimAt(b)
  for k = 1, n do
    Create(BULLET, BULLET_NONAME, anim, b.x, b.y + 8, aim + (k - (n + 1) / 2) * step, speed)
  end
end

local function Ring(b, anim, n, turn, speed)
  for k = 0, n - 1 do
    Create(BULLET, BULLET_NONAME, anim, b.x, b.y, turn + k * 360 / n, speed)
  end
end

-- Per-boss state lives in vars: the loop level and whether it fled.
local function State(b)
  if type(b.vars) ~= "table" then
    b.vars = {}
  end
  return b.vars
end

local function Face(id, line0, line1)
  local s = game.gameScene
  if s then
    s:SetFaceId(id)
    s:SetFaceStr(0, line0)
    s:SetFaceStr(1, line1 or "")
  end
end

-- Comes down from above the field to y, untouchable on the way.
local function Enter(b, y)
  b.tr = true
  b.noosdead = true
  b.angle = 180
  local frames = math.floor((y - b.y) / 1.5)
  b:SpeedChange(3, 0, frames)
  if Wait(frames) then
    return true
  end
  b.speed = 0
  b.tr = false
  return false
end

-- Drifts to x, y over n frames.
local function MoveTo(b, x, y, n)
  b.angle = Angle(b.x, b.y, x, y)
  local d = Distance(b.x, b.y, x, y)
  b:SpeedChange(2 * d / n, 0, n)
end

-- Runs `step(i)` once a frame for at most `frames` frames or until the life
-- falls to `floor`; true when the boss died meanwhile.
local function Phase(b, frames, floor, step)
  for i = 1, frames do
    if b.life <= floor then
      return false
    end
    step(i)
    if coyield(0) then
      return true
    end
  end
  return false
end

-- Leaves the field upwards, then ends itself as fled.
local function Flee(b)
  State(b).fled = true
  b.tr = true
  b.angle = 0
  b:SpeedChange(0, 3, 40)
  if Wait(90) then
    return 1
  end
  return Vanish(b)
end

-- A boss's fall: sparks, the bullets cleared into the ratio, items and its
-- score shown.
local function Fall(b)
  EraseAllBullet()
  Explode(b.x, b.y)
  Explode(b.x - 16, b.y + 10, 6)
  game.quake = 40
  if not State(b).fled then
    PutItems(b.x, b.y, 8)
    PutSmallItems(b.x, b.y, 12, true)
    CreateScoreText(b.x, b.y - 24, b.item * 1000, game.ratio)
  end
end

-- The stage's end after its last boss: the field is emptied, and a sweeper
-- in the effect list (which does not hold the clear back) sends off the wall
-- lamps that keep coming down, so that the clear follows the boss's fall.
Stage3Sweeper = {
  update = function(b)
    while true do
      EraseAllEnemy()
      if coyield(0) then
        return 1
      end
    end
  end,
}

local function EndStage()
  game.gameScene:SetEndStage()
  Create(EFFECT, BULLET_EFFECT_FLAG, ANIM_NONE, "Stage3Sweeper.update", -32, -32, 0, 0)
  local sweeper = _bullet()
  if sweeper then
    sweeper.noosdead = true
  end
end

-- Next phase: chains the boss's update to `name` (the loop level is kept in
-- vars, so one phase function serves both loops).
local function Next(b, name)
  b.nextupdate = name
  return 1
end

------------------------------------------------------------------------------
-- Tambrel, the first midboss.

local function TambrelOpen(b, hard)
  local level = Level(hard)
  State(b).level = level
  Face(3, "MY HALL.", "TURN BACK.")
  if Enter(b, 64) then
    return 1
  end
  ShowGauge(b)
  local full = b.life
  local died = Phase(b, 540, full * 0.55, function(i)
    if i % 60 == 20 then
      Fan(b, ANIM_BULLET_P2, Count(level, 3), 16, 1.6 * speedBy[level])
    elseif i % 60 == 50 then
      Ring(b, ANIM_BULLET_B1, Count(level, 12), i, 1.2 * speedBy[level])
    end
    if i % 120 == 1 then
      MoveTo(b, 128 + 50 * math.sin(i / 70), 64, 60)
    end
  end)
  if died then
    return 1
  end
  return Next(b, "Stage3Tambrel.phase2")
end

-- Two hands orbit the midboss and fire outward streams.
local function TambrelHands(b)
  local level = State(b).level
  for k = 0, 1 do
    local anim = k == 0 and ANIM_ENEMY_TAMBRELL or ANIM_ENEMY_TAMBRELR
    Create(ENEMY, BULLET_ENEMY_TAMBREL2, anim, b.x, b.y, 180 * k + 90, 0, { level })
    local hand = _bullet()
    if hand then
      hand.syncParentPos = SYNC_RT
      hand.relr = 44
      b:SetChild(hand)
    end
  end
  local died = Phase(b, 600, 0, function(i)
    if i % 90 == 45 then
      Ring(b, ANIM_BULLET_R2, Count(level, 10), i * 3, 0.9 * speedBy[level])
    end
  end)
  if died then
    return 1
  end
  b:RemoveChildByTag("Stage3TambrelHand.update")
  return Flee(b)
end

Stage3TambrelHand = {
  update = function(b)
    b.tr = true
    local level = Arg(b, 1, 1)
    local i = 0
    while b.parent do
      i = i + 1
      b.angle = b.angle + 1.5
      b.drawAngle = b.angle
      if i % ({ [0] = 16, 12, 8 })[level] == 0 and i > 40 then
        Create(BULLET, BULLET_NONAME, ANIM_BULLET_Y1, b.x, b.y, b.angle, 1.6 * speedBy[level])
      end
      if coyield(0) then
        return 1
      end
    end
    return Vanish(b)
  end,
}
-- Its level comes from its boss (args), so the second loop runs the same.
Stage3TambrelHand.updatex = Stage3TambrelHand.update

Stage3Tambrel = {
  update = function(b)
    return TambrelOpen(b, false)
  end,
  updatex = function(b)
    return TambrelOpen(b, true)
  end,
  phase2 = function(b)
    return TambrelHands(b)
  end,
  dead = function(b)
    Fall(b)
    if not State(b).fled then
      UnlockAcv(25)
      Face(3, "NOT BAD...", "")
    end
  end,
}

------------------------------------------------------------------------------
-- Vesprin, the second midboss.

-- A static beam held by a boss: it turns by vars[1] degrees a frame (0.25
-- without args) from its heading and fades after vars[2] frames (180).
Stage3Beam = {
  update = function(b)
    local turn = Arg(b, 1, 0.25)
    b.lifetime = Arg(b, 2, 180)
    while true do
      b.drawAngle = b.drawAngle + turn
      if coyield(0) then
        return 1
      end
    end
  end,
}

-- Fades out every beam the boss holds (its children of the plain bullet
-- type; the gauge and its frame are of their own types).
local function FadeBeams(b)
  for i = 0, b:GetChildCount() - 1 do
    local c = b:GetChild(i)
    if c and c.type == BULLET_NONAME then
      GetBulletLaser(c):FadeOut()
    end
  end
end

-- Shows faint lines where beams will lie, for `frames` frames.
local function Warn(b, angles, anim, frames)
  for _, a in ipairs(angles) do
    CreateSpriteLaser(EFFECT, anim, "Stage3Warning.update", b.x, b.y, a, 0, 2, 400, { frames })
  end
end

local function VesprinOpen(b, hard)
  local level = Level(hard)
  State(b).level = level
  Face(4, "BUZZ OFF,", "INTRUDER!")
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
    Warn(b, { s[1], s[2] }, ANIM_BULLET_SLASERP, 50)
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
        Fan(b, ANIM_BULLET_G2, Count(level, 3), 20, 1.5 * speedBy[level])
      end
    end)
    if died then
      return 1
    end
    if b.life <= full * 0.5 then
      break
    end
  end
  FadeBeams(b)
  return Next(b, "Stage3Vesprin.phase2")
end

-- Blue lasers fanned at the player from alternating sides of Vesprin, warned
-- first; slow rings between.
local function VesprinLasers(b)
  local level = State(b).level
  local died = Phase(b, 660, 0, function(i)
    local t = i % 110
    if t == 1 then
      MoveTo(b, 70 + 116 * (math.floor(i / 110) % 2), 56, 40)
    elseif t == 45 then
      local aim = AimAt(b)
      local angles = {}
      for k = -1, 1 do
        angles[#angles + 1] = aim + 24 * k
      end
      Warn(b, angles, ANIM_BULLET_SLASERB, 35)
      State(b).aim = aim
    elseif t == 80 then
      for k = -1, 1 do
        CreateBlueLaser(b.x, b.y, State(b).aim + 24 * k, 5 * speedBy[level], 5, 100)
      end
    elseif t == 100 then
      Ring(b, ANIM_BULLET_P1, Count(level, 18), i, 1.1 * speedBy[level])
    end
  end)
  if died then
    return 1
  end
  return Flee(b)
end

Stage3Vesprin = {
  update = function(b)
    return VesprinOpen(b, false)
  end,
  updatex = function(b)
    return VesprinOpen(b, true)
  end,
  phase2 = function(b)
    return VesprinLasers(b)
  end,
  dead = function(b)
    Fall(b)
    if not State(b).fled then
      UnlockAcv(26)
      Face(4, "MY WINGS!", "")
    end
  end,
}

------------------------------------------------------------------------------
-- Lorvandel, the boss.

local function LorvandelOpen(b, hard)
  local level = Level(hard)
  State(b).level = level
  -- Whatever is left of the way here goes; bosses stay.
  EraseAllEnemy()
  game.player.resultstate = game.rank == 1 and RS_STAGE2_3BOSS or RS_STAGE3BOSS
  if Enter(b, 60) then
    return 1
  end
  ShowGauge(b)
  local full = b.life
  local died = Phase(b, 600, full * 0.72, function(i)
    local t = i % 100
    if t == 10 or t == 30 or t == 50 then
      Fan(b, ANIM_BULLET_R2, Count(level, 3), 15, (1.5 + t / 100) * speedBy[level])
    elseif t == 80 then
      Ring(b, ANIM_BULLET_P2, Count(level, 16), i, 1.1 * speedBy[level])
      MoveTo(b, 128 + 60 * math.sin(i / 90), 60 + 10 * math.cos(i / 50), 40)
    end
  end)
  if died then
    return 1
  end
  return Next(b, "Stage3Lorvandel.phase2")
end

-- The chandelier comes down over her and rains candle wax, while she fires
-- moving lasers at the player.
Stage3LaserCurve = {
  update = function(b)
    local turn = Arg(b, 1, 0)
    for _ = 1, 40 do
      b.angle = b.angle + turn
      b.drawAngle = b.angle
      if coyield(0) then
        return 1
      end
    end
    return Hold()
  end,
}

local function LorvandelChandelier(b)
  local level = State(b).level
  Face(6, "THE LIGHTS", "PLEASE.")
  Create(ENEMY, BULLET_ENEMY_CHANDELIER, ANIM_ENEMY_CHANDELIER, b.x, -40, 180, 0, { level })
  local chandelier = _bullet()
  if chandelier then
    chandelier.syncParentPos = SYNC_XY
    chandelier.relx = 0
    chandelier.rely = -50
    b:SetChild(chandelier)
  end
  local full = b.life
  local died = Phase(b, 500, full * 0.5, function(i)
    local t = i % 120
    if t == 30 then
      local aim = AimAt(b)
      Warn(b, { aim - 20, aim + 20 }, ANIM_BULLET_SLASERR, 30)
      State(b).aim = aim
    elseif t == 60 then
      local aim = State(b).aim
      CreateLaser(BULLET, ANIM_BULLET_SLASERR, "Stage3LaserCurve.update", b.x, b.y, aim - 20, 4.5 * speedBy[level],
                  5, 90)
      CreateLaser(BULLET, ANIM_BULLET_SLASERR, "Stage3LaserCurve.update", b.x, b.y, aim + 20, 4.5 * speedBy[level],
                  5, 90, { 0 })
    elseif t == 100 then
      MoveTo(b, 80 + 96 * (math.floor(i / 120) % 2), 64, 50)
    end
  end)
  if died then
    return 1
  end
  b:RemoveChildByTag("Stage3Chandelier.update")
  return Next(b, "Stage3Lorvandel.phase3")
end

-- The chandelier: hangs over its owner (who moves it), swings, and drops
-- wax in streams; let go of, it falls off the field.
Stage3Chandelier = {
  update = function(b)
    b.tr = true
    local level = Arg(b, 1, 1)
    local i = 0
    while b.parent do
      i = i + 1
      b.drawAngle = 8 * math.sin(i / 20)
      if i > 60 and i % ({ [0] = 40, 24, 16 })[level] == 0 then
        for k = -1, 1, 2 do
          Create(BULLET, BULLET_NONAME, ANIM_BULLET_Y2, b.x + 36 * k, b.y + 12, 180 + 6 * k * math.sin(i / 30),
                 1.4 * speedBy[level])
        end
      end
      if coyield(0) then
        return 1
      end
    end
    b.syncParentPos = SYNC_FALSE
    b.angle = 180
    b:SpeedChange(1, 5, 60)
    return Hold()
  end,
}
-- Its level comes from its owner (args), so the second loop runs the same.
Stage3Chandelier.updatex = Stage3Chandelier.update

-- Last phase: a double spiral, with a cross of blue lasers every so often.
local function LorvandelSpiral(b)
  local level = State(b).level
  Face(6, "ENOUGH!", "")
  MoveTo(b, 128, 70, 40)
  local arms = level == 0 and 2 or (level == 1 and 3 or 4)
  local died = Phase(b, 900, 0, function(i)
    if i > 40 and i % ({ [0] = 12, 9, 6 })[level] == 0 then
      for k = 0, arms - 1 do
        local a = i * 2.3 + k * 360 / arms
        Create(BULLET, BULLET_NONAME, ANIM_BULLET_P1, b.x, b.y, a, 1.3 * speedBy[level])
        Create(BULLET, BULLET_NONAME, ANIM_BULLET_B1, b.x, b.y, -a, 1.1 * speedBy[level])
      end
    end
    if i % 240 == 120 then
      Warn(b, { 45, 135, 225, 315 }, ANIM_BULLET_SLASERB, 40)
    elseif i % 240 == 160 then
      for k = 0, 3 do
        CreateBlueLaser(b.x, b.y, 45 + 90 * k, 5 * speedBy[level], 5, 110)
      end
    end
  end)
  if died then
    return 1
  end
  return Flee(b)
end

Stage3Lorvandel = {
  update = function(b)
    return LorvandelOpen(b, false)
  end,
  updatex = function(b)
    return LorvandelOpen(b, true)
  end,
  phase2 = LorvandelChandelier,
  phase3 = LorvandelSpiral,
  dead = function(b)
    Fall(b)
    local found = game.gameScene and game.gameScene:GetSecret() or 0
    if not State(b).fled then
      UnlockAcv(27)
    end
    if found >= 6 then
      -- All six secrets of the mansion: its master comes down.
      kolven_appear = 1
      UnlockAcv(54)
      Face(8, "ALL SIX?", "FACE ME.")
      Create(ENEMY, BULLET_ENEMY_KOLVEN, ANIM_ENEMY_KOLVEN, 128, -40, 180, 0)
    else
      Face(6, "SECRETS: " .. found, "OF SIX...")
      EndStage()
    end
  end,
}

------------------------------------------------------------------------------
-- Kolven, the hidden boss.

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
local function KolvenOpen(b, hard)
  local level = Level(hard)
  State(b).level = level
  if Enter(b, 70) then
    return 1
  end
  ShowGauge(b)
  local full = b.life
  local died = Phase(b, 900, full * 0.5, function(i)
    local t = i % 300
    if t == 1 then
      Warn(b, kolvenAngles, ANIM_BULLET_SLASERG, 50)
    elseif t == 51 then
      KolvenBeams(b, (i % 600 < 300) and 0.3 or -0.3)
    end
    if i % 45 == 20 then
      Fan(b, ANIM_BULLET_G2, Count(level, 3), 14, 1.5 * speedBy[level])
    end
  end)
  if died then
    return 1
  end
  FadeBeams(b)
  return Next(b, "Stage3Kolven.phase2")
end

local function KolvenRings(b)
  local level = State(b).level
  local died = Phase(b, 1000, 0, function(i)
    if i % 40 == 0 then
      Ring(b, ANIM_BULLET_G1, Count(level, 18), i * 1.7, 1.2 * speedBy[level])
    end
    if i % 90 == 45 then
      for _ = 1, Count(level, 3) do
        CreateBulletAim(ANIM_BULLET_R2, b.x, b.y + 10, 2 * speedBy[level])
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

Stage3Kolven = {
  update = function(b)
    return KolvenOpen(b, false)
  end,
  updatex = function(b)
    return KolvenOpen(b, true)
  end,
  phase2 = KolvenRings,
  dead = function(b)
    Fall(b)
    Face(8, "WELL DONE.", "GO ON.")
    EndStage()
  end,
}
