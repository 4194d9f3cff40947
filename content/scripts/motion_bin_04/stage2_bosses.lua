-- Stage 2, the snow field: the midboss Pelko with her two guns and the
-- boss Tuvro with his wings and bits. Each fight runs in phases chained by
-- `nextupdate`; the second loop runs the "x" scripts, denser and faster.
-- The bits are the bit core's (stage2_enemies.lua).

RegisterAnimationInfo(ANIM_ENEMY_PELKO1, TEXTURE_CHARS1, 2, 12, 0, 112, 48, 48, true)
SetCollisionRect(ANIM_ENEMY_PELKO1, 0, 2, 30, 30)
RegisterAnimationInfo(ANIM_ENEMY_TUVRO, TEXTURE_BGOBJ, 2, 12, 0, 160, 80, 80, true)
SetCollisionRect(ANIM_ENEMY_TUVRO, 0, 4, 48, 44)

-- Life of each; the phases change at shares of it.
local kPelkoLife = 24000
local kTuvroLife = 90000

Setting(BULLET_ENEMY_S2PELKO, kPelkoLife, 30000, 20, "S2Pelko", 100, false, "PELKO")
Setting(BULLET_ENEMY_TUVRO, kTuvroLife, 100000, 40, "Tuvro", 100, false, "TUVRO")
Setting(BULLET_ENEMY_S2B1, 8000, 1000, 4, "S2PelkoGun", 40)
Setting(BULLET_ENEMY_S2B2, 10000, 1500, 4, "S2TuvroWing", 40)

-- Pelko shot down within this many frames of her coming: achievement 29.
local kQuickMidboss = 360

-- No bullet starts within this many pixels of the player.
local kClear = 40

-- The name of a script for the loop: "T.f" in the first, "T.fx" in the
-- second.
local function ForLoop(name, loop)
  return loop == 1 and name .. "x" or name
end

local function Loop()
  return game.rank == 1 and 1 or 0
end

-- Sinks from the stage line's speed to a stop over 60 frames.
local function Settle(b)
  b:SpeedChange(0, 60)
  return Wait(60)
end

-- Pelko's guns hang at her sides (SYNC_XY) and fire icicles at the player;
-- taken off her, they burst.
local function PelkoGun(b, loop)
  local t = 20 * Arg(b, 1, 0)
  while b.parent ~= nil do
    t = t + 1
    if t % (90 - 30 * loop) == 0 and not Near(b.x, b.y, kClear) then
      local aim = AimFrom(b.x, b.y)
      CreateIcicle(b.x, b.y + 8, aim, 1.8 + 0.5 * loop)
      if loop == 1 then
        CreateIcicle(b.x, b.y + 8, aim + 15, 1.8)
        CreateIcicle(b.x, b.y + 8, aim - 15, 1.8)
      end
    end
    if coyield(0) then
      return 1
    end
  end
  b.explode = true
  return Vanish(b)
end

S2PelkoGun = Looped(PelkoGun)

-- Phase 1: two guns, a slow sway and aimed fans of three (five), until she
-- has lost two fifths of her life or eight seconds passed.
local function PelkoOpen(b, loop)
  if Settle(b) then
    return 1
  end
  Talk(7, "BRRR... A", "VISITOR?")
  local gun = ForLoop("S2PelkoGun.update", loop)
  for side = -1, 1, 2 do
    Create(ENEMY, BULLET_ENEMY_S2B1, ANIM_ENEMY_JEWELP, gun, b.x + 30 * side, b.y + 10, 180, 0,
      { side + 1 })
    local g = _bullet()
    if g then
      g.syncParentPos = SYNC_XY
      g.relx = 30 * side
      g.rely = 10
      b:SetChild(g)
    end
  end
  local t = 0
  while b.life > kPelkoLife * 0.6 and t < 480 do
    t = t + 1
    b.x = 128 + 56 * math.sin(t / 50)
    if t % (80 - 20 * loop) == 0 then
      Fan(ANIM_BULLET_R2, b.x, b.y + 12, AimFrom(b.x, b.y), 3 + 2 * loop, 16, 1.5 + 0.4 * loop,
        kClear)
    end
    if coyield(0) then
      return 1
    end
  end
  b:RemoveChildByTag(gun)
  b.nextupdate = ForLoop("S2Pelko.phase2", loop)
  return 1
end

-- Phase 2: she drifts back to the middle and spins a double spiral,
-- throwing purple needles at the player, until the fight has lasted twenty
-- seconds; then she flies off.
local function PelkoSpiral(b, loop)
  local t = 0
  while b.frame < 760 do
    t = t + 1
    b.x = b.x + (128 - b.x) * 0.03
    if t % (6 - 2 * loop) == 0 and not Near(b.x, b.y, kClear) then
      for k = 0, 1 do
        Create(BULLET, BULLET_NONAME, ANIM_BULLET_B1, b.x, b.y, t * 7 + 180 * k, 1.3 + 0.3 * loop)
      end
    end
    if t % 90 == 45 and not Near(b.x, b.y, 60) then
      local aim = AimFrom(b.x, b.y)
      for k = -loop, loop do
        -- vars[1]: the needle's place in its volley.
        CreateSpriteLaser(BULLET, ANIM_BULLET_SLASERP, b.x, b.y + 12, aim + 20 * k, 2.4, 3, 40,
          { k })
      end
    end
    if coyield(0) then
      return 1
    end
  end
  Talk(7, "TOO WARM", "HERE. BYE!")
  b.angle = 0
  b:SpeedChange(3, 60)
  return Hold()
end

-- Every death clears her bullets; shot down she counts for achievements
-- 23 and, early enough, 29.
S2Pelko = Looped(PelkoOpen, {
  phase2 = function(b)
    return PelkoSpiral(b, 0)
  end,
  phase2x = function(b)
    return PelkoSpiral(b, 1)
  end,
  dead = function(b)
    EraseAllBullet()
    if b.hit then
      game.quake = 30
      UnlockAcv(23)
      if b.frame < kQuickMidboss then
        UnlockAcv(29)
      end
      Talk(7, "OW OW OW!", "I'M OFF!")
    end
  end,
})

-- Tuvro's wings turn around him (SYNC_RT) at 52 pixels, vars[1] giving the
-- way (1 or -1), and fire aimed pairs; taken off him, they burst.
local function TuvroWing(b, loop)
  local dir = Arg(b, 1, 1)
  local t = 0
  while b.parent ~= nil do
    t = t + 1
    b.relr = math.min(b.relr + 1, 52)
    b.angle = b.angle + dir * (0.8 + 0.4 * loop)
    if t % (50 - 15 * loop) == 0 and b.relr >= 52 and b.y > 0 then
      Fan(ANIM_BULLET_B2, b.x, b.y, AimFrom(b.x, b.y), 2, 10, 1.6 + 0.4 * loop, kClear)
    end
    if coyield(0) then
      return 1
    end
  end
  b.explode = true
  return Vanish(b)
end

S2TuvroWing = Looped(TuvroWing)

-- Phase 1: two wings, a rain of icicles from the top edge and aimed fans,
-- until he has lost 30% of his life or twelve seconds passed.
local function TuvroOpen(b, loop)
  local p = game.player
  if p then
    p.resultstate = game.gameScene.stageId == 4 and RS_STAGE2_2BOSS or RS_STAGE2BOSS
  end
  if Settle(b) then
    return 1
  end
  PlaySound(SOUND_MBELL1)
  Talk(4, "THE SNOW", "IS MINE.")
  local wing = ForLoop("S2TuvroWing.update", loop)
  for k = 0, 1 do
    Create(ENEMY, BULLET_ENEMY_S2B2, ANIM_ENEMY_BALL1, wing, b.x, b.y, 90 + 180 * k, 0,
      { 1 - 2 * k })
    local w = _bullet()
    if w then
      w.syncParentPos = SYNC_RT
      b:SetChild(w)
    end
  end
  local t = 0
  while b.life > kTuvroLife * 0.7 and t < 720 do
    t = t + 1
    b.x = 128 + 40 * math.sin(t / 70)
    if t % (24 - 8 * loop) == 0 then
      CreateIcicle(random(16, 240), -16, 180, 2 + 0.5 * loop)
    end
    if t % 80 == 40 then
      Fan(ANIM_BULLET_R2, b.x, b.y + 20, AimFrom(b.x, b.y), 5 + 2 * loop, 12, 1.5 + 0.4 * loop,
        kClear)
    end
    if coyield(0) then
      return 1
    end
  end
  b:RemoveChildByTag(wing)
  b.nextupdate = ForLoop("Tuvro.phase2", loop)
  return 1
end

-- Phase 2: four bits turn around him and fire their beams while he sweeps
-- fans of three needles, until he is down to 35% or fourteen seconds passed; the
-- bits are then let go.
local function TuvroBits(b, loop)
  for k = 0, 3 do
    Create(ENEMY, BULLET_ENEMY_S2YM1, ANIM_ENEMY_HIDDENBIT, b.x, b.y, 45 + 90 * k, 0, { k })
    local bit = _bullet()
    if bit then
      bit.syncParentPos = SYNC_RT
      b:SetChild(bit)
    end
  end
  local t = 0
  while b.life > kTuvroLife * 0.35 and t < 840 do
    t = t + 1
    b.x = b.x + (128 - b.x) * 0.03
    if t % (60 - 20 * loop) == 30 and not Near(b.x, b.y, 60) then
      local sweep = AimFrom(b.x, b.y) + 25 * math.sin(t / 40)
      local speed = 2.2 + 0.4 * loop
      CreateSpriteLaser(BULLET, ANIM_BULLET_SLASERP, "Tuvro.needle", b.x, b.y + 20, sweep, speed, 3,
        40)
      for k = -1, 1, 2 do
        CreateSpriteLaser(BULLET, ANIM_BULLET_SLASERP, b.x, b.y + 20, sweep + 18 * k, speed, 3, 40)
      end
    end
    if coyield(0) then
      return 1
    end
  end
  b:RemoveChildByTag(ForLoop("EnemyS2BitCoreBit.update", loop))
  b.nextupdate = ForLoop("Tuvro.phase3", loop)
  return 1
end

-- Phase 3: rings of eighteen, each turned half a step, and aimed icicles,
-- until he falls; after thirty more seconds he gives up the field, which
-- ends the stage as well.
local function TuvroRings(b, loop)
  local n = 18 + 6 * loop
  for t = 1, 1800 do
    b.x = 128 + 30 * math.sin(t / 50)
    if t % (40 - 10 * loop) == 0 and not Near(b.x, b.y, 50) then
      local turn = (t / (40 - 10 * loop)) % 2 * 0.5
      local anim = turn == 0 and ANIM_BULLET_B2 or ANIM_BULLET_R2
      for k = 0, n - 1 do
        Create(BULLET, BULLET_NONAME, anim, b.x, b.y + 10, (k + turn) * 360 / n, 1.3 + 0.3 * loop)
      end
    end
    if t % 45 == 20 and not Near(b.x, b.y, 50) then
      CreateIcicle(b.x, b.y + 20, AimFrom(b.x, b.y), 2.2 + 0.4 * loop)
    end
    if coyield(0) then
      return 1
    end
  end
  return Vanish(b)
end

-- However he goes, his death clears the bullets and ends the stage; shot
-- down he counts for achievement 24.
Tuvro = Looped(TuvroOpen, {
  phase2 = function(b)
    return TuvroBits(b, 0)
  end,
  phase2x = function(b)
    return TuvroBits(b, 1)
  end,
  phase3 = function(b)
    return TuvroRings(b, 0)
  end,
  phase3x = function(b)
    return TuvroRings(b, 1)
  end,
  -- The middle needle of a sweep, drawn smoothed to mark the aim.
  needle = function(b)
    b.filter = true
    return Hold()
  end,
  dead = function(b)
    EraseAllBullet()
    game.gameScene:SetEndStage()
    if b.hit then
      game.quake = 60
      Explode(b.x - 16, b.y)
      Explode(b.x + 16, b.y + 8)
      UnlockAcv(24)
      Talk(4, "MY SNOW...", "MELTS...")
    end
  end,
})
