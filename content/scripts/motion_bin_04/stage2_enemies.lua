-- Stage 2, the snow field: the enemies' looks, settings and scripts. Every
-- script table has an `update` and a denser, faster `updatex` for the
-- second loop (the same body, told which loop it plays). The midboss and the
-- boss are in stage2_bosses.lua.

-- Looks: the enemy sheet's stage-2 band (y 80..159), two frames side by
-- side where a sprite flickers; hit boxes smaller than the sprites.
Look(ANIM_ENEMY_JEWELB, TEXTURE_CHARS1, 2, 8, 0, 80, 16, 16, 10, 10)
Look(ANIM_ENEMY_JEWELP, TEXTURE_CHARS1, 2, 8, 32, 80, 16, 16, 10, 10)
Look(ANIM_ENEMY_JEWELG, TEXTURE_CHARS1, 2, 8, 64, 80, 16, 16, 10, 10)
Look(ANIM_ENEMY_YRBL, TEXTURE_CHARS1, 2, 10, 96, 80, 24, 24, 16, 16)
Look(ANIM_ENEMY_YRBR, TEXTURE_CHARS1, 2, 10, 144, 80, 24, 24, 16, 16)
Look(ANIM_ENEMY_BALL1, TEXTURE_CHARS1, 2, 12, 192, 80, 32, 32, 22, 22)
Look(ANIM_ENEMY_BALL2, TEXTURE_CHARS1, 2, 12, 256, 80, 32, 32, 22, 22)
Look(ANIM_ENEMY_HIDDENBIT, TEXTURE_CHARS1, 4, 4, 320, 80, 16, 16, 10, 10)
Look(ANIM_ENEMY_ICICLE2, TEXTURE_CHARS1, 1, 1, 384, 80, 16, 32, 8, 24)
Look(ANIM_ENEMY_ICICLEH, TEXTURE_CHARS1, 1, 1, 400, 80, 16, 32, 8, 24)
Look(ANIM_ENEMY_CRYSTAL, TEXTURE_CHARS1, 2, 10, 416, 80, 32, 32, 22, 22)

-- Settings: life, score, point items, script table and small-item divisor.
Setting(BULLET_ENEMY_S2Y1, 500, 300, 2, "S2Drifter", 20)
Setting(BULLET_ENEMY_S2Y2, 300, 150, 1, "S2Diver", 10)
Setting(BULLET_ENEMY_S2Y3, 3000, 1000, 5, "S2Ringer", 40)
Setting(BULLET_ENEMY_S2YW0, 4000, 5000, 10, "S2Crystal", 80)
Setting(BULLET_ENEMY_S2ICICLE, 400, 200, 1, "S2Icicle", 10)
Setting(BULLET_ENEMY_S2BITCORE, 5000, 2000, 6, "EnemyS2BitCore", 60)
Setting(BULLET_ENEMY_S2YM1, 800, 300, 1, "EnemyS2BitCoreBit", 20)

-- The icicles of the stage file (all shot down: achievement 30) and the
-- bits that count as many (achievement 31).
local kIcicles = 12
local kManyBits = 10

-- No bullet starts within this many pixels of the player, where it could
-- not be seen coming.
local kClear = 40

-- Comes in along its stage line's heading, stops, fires aimed fans of three
-- (five in the second loop) vars[1] times (two without args), and goes off
-- to the nearer side.
S2Drifter = Looped(function(b, loop)
  b:SpeedChange(0, 50)
  if Wait(50) then
    return 1
  end
  for _ = 1, Arg(b, 1, 2) do
    Fan(ANIM_BULLET_B2, b.x, b.y + 6, AimFrom(b.x, b.y), 3 + 2 * loop, 14, 1.5 + 0.4 * loop, kClear)
    if Wait(40 - 10 * loop) then
      return 1
    end
  end
  return Leave(b, b.x < 128 and -50 or 50, 2.5)
end)

-- Glides in for half a second, then dives at where the player is, faster
-- in the second loop. It fires nothing.
S2Diver = Looped(function(b, loop)
  if Wait(30) then
    return 1
  end
  b.angle = AimFrom(b.x, b.y)
  b:SpeedChange(3.2 + loop, 30)
  return Hold()
end)

-- Sinks to a stop, fires three rings of twelve (sixteen), each turned half
-- a step, and climbs out. Shot down, it shakes the screen.
S2Ringer = Looped(function(b, loop)
  b:SpeedChange(0, 60)
  if Wait(60) then
    return 1
  end
  local n = 12 + 4 * loop
  for ring = 0, 2 do
    if not Near(b.x, b.y, kClear) then
      for k = 0, n - 1 do
        Create(BULLET, BULLET_NONAME, ANIM_BULLET_R2, b.x, b.y, (k + ring / 2) * 360 / n,
          1.2 + 0.4 * loop)
      end
    end
    if Wait(36) then
      return 1
    end
  end
  return Leave(b, 0, 2)
end, {
  dead = function(b)
    if b.hit then
      game.quake = 20
    end
  end,
})

-- The ice crystal drifts down the field, firing slow purple fans, and
-- leaves by the bottom. Shot down, it leaves the stage's one extend.
S2Crystal = Looped(function(b, loop)
  b:SpeedChange(0.6, 60)
  while true do
    if Wait(60 - 15 * loop) then
      return 1
    end
    if b.y < 200 then
      Fan(ANIM_BULLET_P2, b.x, b.y, AimFrom(b.x, b.y), 5, 18, 1.3 + 0.4 * loop, kClear)
    end
  end
end, {
  dead = function(b)
    if b.hit then
      CreateItem(ITEM, BULLET_ITEM_EXTEND, ANIM_ITEM_EXTEND, b.x, b.y, 0, 1.5)
    end
  end,
})

-- An icicle drifts down with the snow. When the player comes below it (or
-- after three seconds) it shivers for 20 frames, then falls, shedding two
-- shards (four) as it goes.
S2Icicle = Looped(function(b, loop)
  local x0 = b.x
  for _ = 1, 180 do
    local p = game.player
    if p and not p.isdying and math.abs(p.x - b.x) < 24 and p.y > b.y + 60 then
      break
    end
    if coyield(0) then
      return 1
    end
  end
  for i = 1, 20 do
    b.x = x0 + ((math.floor(i / 2) % 2 == 0) and 1 or -1)
    b.color = ColorF(1, 1, 1, 0.6 + 0.4 * (math.floor(i / 4) % 2))
    if coyield(0) then
      return 1
    end
  end
  b.x = x0
  b.color = ColorF(1, 1, 1, 1)
  b:SetAnimation(ANIM_ENEMY_ICICLE2)
  b.angle = 180
  b:SpeedChange(5 + loop, 40)
  for k = 1, 1 + loop do
    CreateIcicle(b.x - 4, b.y + 8, 180 + 18 * k, 1.6)
    CreateIcicle(b.x + 4, b.y + 8, 180 - 18 * k, 1.6)
  end
  return Hold()
end, {
  dead = function(b)
    if b.hit then
      iciclecnt = iciclecnt + 1
      if iciclecnt == kIcicles then
        UnlockAcv(30)
      end
    end
  end,
})

-- The bit core: sinks to a stop with four bits around it, fires single
-- aimed bullets while its bits turn and fire, and climbs out after seven
-- seconds. Its bits' scripts and beams carry tags that start with its
-- table's name.
EnemyS2BitCore = Looped(function(b, loop)
  for k = 0, 3 do
    Create(ENEMY, BULLET_ENEMY_S2YM1, ANIM_ENEMY_HIDDENBIT, b.x, b.y, 90 * k, 0, { k })
    local bit = _bullet()
    if bit then
      bit.syncParentPos = SYNC_RT
      b:SetChild(bit)
    end
  end
  b:SpeedChange(0, 60)
  for i = 1, 420 do
    if i % (60 - 20 * loop) == 0 and b.y > 0 then
      Fan(ANIM_BULLET_B1, b.x, b.y, AimFrom(b.x, b.y), 1, 0, 1.6 + 0.4 * loop, kClear)
    end
    if coyield(0) then
      return 1
    end
  end
  return Leave(b, 0, 1.5)
end)

-- A bit turns around its parent at 34 pixels; every two seconds (one and a
-- half), after a half-second blink, it fires a beam outwards. Without a parent it flies
-- off. vars[1] is its place 0..3, which staggers the beams.
local function Bit(b, loop)
  local k = Arg(b, 1, 0)
  local t = 30 * k
  while b.parent ~= nil do
    b.relr = math.min(b.relr + 1, 34)
    b.angle = b.angle + 1.2 + 0.8 * loop
    t = t + 1
    local phase = t % (120 - 30 * loop)
    if phase >= 90 - 30 * loop then
      b.color = ColorF(1, 1, 1, 0.5 + 0.5 * (math.floor(t / 3) % 2))
    else
      b.color = ColorF(1, 1, 1, 1)
    end
    if phase == 0 and b.relr >= 34 and not Near(b.x, b.y, kClear) then
      CreateSpriteLaser(BULLET, ANIM_BULLET_SLASERB, "EnemyS2BitCoreBit.beam", b.x, b.y, b.angle,
        0.4, 3, 36, { 2 + 0.5 * loop })
    end
    if coyield(0) then
      return 1
    end
  end
  b.color = ColorF(1, 1, 1, 1)
  b.syncParentPos = SYNC_FALSE
  return Leave(b, b.angle, 2)
end

EnemyS2BitCoreBit = Looped(Bit, {
  -- A bit's beam leaves slowly and speeds up to vars[1] over 30 frames.
  beam = function(b)
    b:SpeedChange(Arg(b, 1, 2), 30)
    return Hold()
  end,
  dead = function(b)
    if b.hit then
      s2bitcnt = s2bitcnt + 1
      if s2bitcnt == kManyBits then
        UnlockAcv(31)
      end
    end
  end,
})
