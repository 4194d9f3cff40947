-- Stage 3, the mansion: its enemies. Bats swoop in pairs, books fly in and
-- fire, the armoured book flinches from what hits it, bookcases on the floor
-- keep gunners under their roofs, laser eyes warn before they fire and the
-- armour crosses its blue lasers. Every type has a second-loop `updatex`
-- (denser, faster); MILD (`game.mild`) thins the bullets and slows them.

-- Looks on the enemy sheet's stage-3 band, hit boxes smaller than the
-- sprites.
Look(ANIM_ENEMY_BAT, TEXTURE_CHARS1, 2, 6, 0, 160, 24, 16, 14, 8)
Look(ANIM_ENEMY_BOOK, TEXTURE_CHARS1, 1, 6, 48, 160, 16, 20, 12, 14)
Look(ANIM_ENEMY_BOOKB, TEXTURE_CHARS1, 1, 6, 64, 160, 16, 20, 12, 14)
Look(ANIM_ENEMY_BOOKR, TEXTURE_CHARS1, 1, 6, 80, 160, 16, 20, 12, 14)
Look(ANIM_ENEMY_LORVANDEL_S, TEXTURE_CHARS1, 1, 6, 96, 160, 24, 24, 16, 16)
Look(ANIM_ENEMY_CHAND_C1, TEXTURE_CHARS1, 1, 6, 120, 160, 20, 20, 14, 14)
Look(ANIM_ENEMY_SHELF2, TEXTURE_CHARS1, 1, 6, 144, 160, 32, 32, 22, 24)
Look(ANIM_ENEMY_SHELF1, TEXTURE_CHARS1, 1, 6, 0, 196, 48, 40, 40, 30)
Look(ANIM_ENEMY_SHELF3, TEXTURE_CHARS1, 1, 6, 48, 196, 48, 40, 40, 30)

-- Settings: life, score, point items and script table; the bookcase and its
-- gunner stand on the ground.
Setting(BULLET_ENEMY_BAT, 16, 150, 1, "Stage3Bat")
Setting(BULLET_ENEMY_BOOK1, 36, 300, 1, "Stage3Book")
Setting(BULLET_ENEMY_BOOK2, 140, 900, 3, "Stage3ArmouredBook")
Setting(BULLET_ENEMY_BOOK3, 50, 400, 2, "Stage3StreamBook")
Setting(BULLET_ENEMY_SHELF1, 260, 2000, 4, "Stage3Shelf", 1, true)
Setting(BULLET_ENEMY_S3B1, 999999, 0, 0, "Stage3ShelfGunner", 1, true)
Setting(BULLET_ENEMY_S3Y2, 60, 500, 2, "Stage3Gunner")
Setting(BULLET_ENEMY_S3Y3, 90, 800, 3, "Stage3LaserEye")
Setting(BULLET_ENEMY_S3YM1, 300, 3000, 6, "Stage3Armour")
Setting(BULLET_ENEMY_S3YW_GROUP1, 16, 150, 1, "Stage3BatFlock")

-- Bat: waits vars[2] frames (12 without args) off the field, swoops in from
-- the side given by vars[1] (1 from the left, -1 from the right) on a
-- shallow curve over the upper field, fires one aimed bullet (every other
-- bat of a flock; every bat twice in the second loop; none in MILD) when the
-- player is not close, and goes out of the other side.
local function Bat(b, loop, delay)
  local level = Level(loop)
  local side = Arg(b, 1, 1)
  local wait = delay or Arg(b, 2, 12)
  -- In the first loop every other bat of a flock shoots.
  local shoots = level == 2 or wait % 24 == 0
  b.noosdead = true
  if Wait(wait) then
    return 1
  end
  b.noosdead = false
  b.angle = 180 - 70 * side
  b.speed = 2.2
  b:AngleChange(180 - 115 * side, 100)
  for shot = 1, (level == 2 and 2 or 1) do
    if Wait(shot == 1 and 40 or 20) then
      return 1
    end
    local p = game.player
    if level > 0 and shoots and p and Distance(b.x, b.y, p.x, p.y) > 80 then
      CreateBulletAim(ANIM_BULLET_P2, b.x, b.y, 1.5 * LevelSpeed[level])
    end
  end
  return Hold()
end

Stage3Bat = Looped(Bat)

-- A flock of bats: its leader comes in from the side vars[1] and sends
-- vars[2] - 1 followers (six bats in all without args, two more in the
-- second loop) after it along the same curve, 12 frames apart, then flies as
-- a bat itself.
local function Flock(b, loop)
  local side = Arg(b, 1, 1)
  local n = Arg(b, 2, 6) + 2 * loop
  local follower = loop == 1 and "Stage3Bat.updatex" or "Stage3Bat.update"
  for i = 2, n do
    if i == 2 and side == 1 then
      -- A follower without args comes from the left 12 frames behind.
      Create(ENEMY, BULLET_ENEMY_BAT, ANIM_ENEMY_BAT, follower, b.x, b.y, 180, 0)
    else
      Create(ENEMY, BULLET_ENEMY_BAT, ANIM_ENEMY_BAT, follower, b.x, b.y + 10 * (i % 2), 180, 0,
             { side, 12 * (i - 1) })
    end
  end
  return Bat(b, loop, 0)
end

Stage3BatFlock = Looped(Flock)

-- Book: flies down, stops, fires vars[1] aimed fans of three (two without
-- args), climbs out.
local function Book(b, loop)
  local level = Level(loop)
  b.angle = 180
  b:SpeedChange(2.5, 0, 50)
  if Wait(50) then
    return 1
  end
  local volleys = Arg(b, 1, 2) + (level == 2 and 1 or 0)
  local n = level == 0 and 1 or 3
  for _ = 1, volleys do
    Fan(ANIM_BULLET_B2, b.x, b.y + 6, AimFrom(b.x, b.y), n, 16, 1.5 * LevelSpeed[level])
    if Wait(level == 2 and 30 or 45) then
      return 1
    end
  end
  return Leave(b, 0, 2, 0)
end

Stage3Book = Looped(Book)

-- Armoured book: drifts down the field and fires a slow ring every 90
-- frames.
-- Each frame it is hit it reads what hit it and slides away from that side,
-- so that a shooter has to follow it.
local function ArmouredBook(b, loop)
  local level = Level(loop)
  b.angle = 180
  b.speed = 0.7
  local dx = 0
  local i = 0
  while b.y < 300 do
    i = i + 1
    if b.bulletHitCount > 0 then
      local hitter = b:GetBulletHit(0)
      if hitter then
        dx = (hitter.x < b.x) and 1.2 or -1.2
      end
    end
    b.x = math.min(math.max(b.x + dx, 16), 240)
    dx = dx * 0.9
    if i % 90 == 45 and b.y < 170 then
      Ring(ANIM_BULLET_R2, b.x, b.y, ({ [0] = 6, 10, 14 })[level], i, 1.1 * LevelSpeed[level])
    end
    if coyield(0) then
      return 1
    end
  end
  return Vanish(b)
end

Stage3ArmouredBook = Looped(ArmouredBook)

-- Stream book: comes down to a third of the field, pours a stream of aimed
-- bullets at where the player was when it started, then leaves.
local function StreamBook(b, loop)
  local level = Level(loop)
  b.angle = 180
  b:SpeedChange(2.5, 0, 40)
  if Wait(45) then
    return 1
  end
  local n = ({ [0] = 3, 5, 8 })[level]
  for _ = 1, 2 do
    local aim = AimFrom(b.x, b.y)
    for k = 1, n do
      Create(BULLET, BULLET_NONAME, ANIM_BULLET_R1, b.x, b.y + 8, aim, (1.4 + 0.15 * k) * LevelSpeed[level])
      if Wait(4) then
        return 1
      end
    end
    if Wait(50) then
      return 1
    end
  end
  return Leave(b, 0, 2, 0)
end

Stage3StreamBook = Looped(StreamBook)

-- Bookcase: stands on the floor and rides the scroll down. Its top is a
-- roof: its gunner (a turret child kept on it) fires only while the player is
-- not over the bookcase, so flying over it is the safe place. Shot to half
-- its life, the bookcase drops its gunner.
local gunnerTags = { "Stage3ShelfGunner.update", "Stage3ShelfGunner.updatex" }

local function Shelf(b, loop)
  b.priority = PRIORITY_LAND
  game:AddRoof(0, 0, 48, 40, b)
  Create(ENEMY, BULLET_ENEMY_S3B1, ANIM_ENEMY_BOOKR, b.x, b.y, 0, 0, { loop })
  local gunner = _bullet()
  if gunner then
    gunner.syncParentPos = SYNC_XY
    gunner.relx = 0
    gunner.rely = -14
    b:SetChild(gunner)
  end
  local full = b.life
  while true do
    if b.life < full / 2 then
      for _, tag in ipairs(gunnerTags) do
        b:RemoveChildByTag(tag)
      end
    end
    if coyield(0) then
      return 1
    end
  end
end

Stage3Shelf = Looped(Shelf)

-- The bookcase's gunner: aimed fans every 50 frames while it sits on its
-- bookcase and the player is out from under the roof and not close by.
-- Without its bookcase it falls off the field.
local function ShelfGunner(b, loop)
  b.land = true
  b.tr = true
  local level = Level(loop)
  local i = 0
  while b.parent do
    i = i + 1
    local p = game.player
    if i % 50 == 0 and p and not game:IsInRoof(p) and b.y > 0 and b.y < 160
        and Distance(b.x, b.y, p.x, p.y) > 48 then
      Fan(ANIM_BULLET_Y2, b.x, b.y, AimFrom(b.x, b.y), level == 0 and 1 or (level + 1), 18,
          1.5 * LevelSpeed[level])
    end
    if coyield(0) then
      return 1
    end
  end
  b.syncParentPos = SYNC_FALSE
  b.angle = 180
  b:SpeedChange(0.5, 4, 40)
  return Hold()
end

Stage3ShelfGunner = Looped(ShelfGunner)

-- Gunner: slides in from above to vars[1] (y 60 without args), fires two
-- aimed fans (three in the second loop), then slides off to the side it is
-- nearer to.
local function Gunner(b, loop)
  local level = Level(loop)
  local stop = Arg(b, 1, 60)
  b.angle = 180
  b:SpeedChange(3, 0, math.floor(stop / 1.5 + 20))
  if Wait(math.floor(stop / 1.5 + 20)) then
    return 1
  end
  for _ = 1, (level == 2 and 3 or 2) do
    Fan(ANIM_BULLET_Y2, b.x, b.y, AimFrom(b.x, b.y), ({ [0] = 1, 3, 5 })[level], 16,
        1.5 * LevelSpeed[level])
    if Wait(45) then
      return 1
    end
  end
  b.angle = b.x < 128 and -90 or 90
  b:SpeedChange(0, 2, 30)
  return Hold()
end

Stage3Gunner = Looped(Gunner)

-- A laser's warning: a faint line along its path, harmless (it lies in the
-- effect list), that goes after `frames`.
Stage3Warning = {
  update = function(b)
    b.color = ColorF(1, 1, 1, 0.35)
    if Wait(Arg(b, 1, 40)) then
      return 1
    end
    return Vanish(b)
  end,
}

-- Laser eye: comes down, shows a warning line for 40 frames where it will
-- fire, then fires a moving laser along it; twice (three times in the second
-- loop), then climbs out.
local function LaserEye(b, loop)
  local level = Level(loop)
  b.angle = 180
  b:SpeedChange(2, 0, 45)
  if Wait(45) then
    return 1
  end
  for v = 1, (level == 2 and 3 or 2) do
    local aim = AimFrom(b.x, b.y)
    CreateSpriteLaser(EFFECT, ANIM_BULLET_SLASERR, "Stage3Warning.update", b.x, b.y, aim, 0, 2, 400, { 40 })
    if Wait(40) then
      return 1
    end
    if v % 2 == 1 then
      CreateLaser(BULLET, ANIM_BULLET_SLASERR, b.x, b.y, aim, 5 * LevelSpeed[level], 6, 120)
    else
      CreateLaser(BULLET, ANIM_BULLET_SLASERR, b.x, b.y, aim, 5 * LevelSpeed[level], 6, 120, { v })
    end
    if Wait(50) then
      return 1
    end
  end
  return Leave(b, 0, 2, 0)
end

Stage3LaserEye = Looped(LaserEye)

-- Armour: comes down to the upper third, turns, and twice crosses four blue
-- lasers (warned by faint lines first) with rings between; leaves.
local function Armour(b, loop)
  local level = Level(loop)
  b.angle = 180
  b:SpeedChange(1.5, 0, 60)
  if Wait(60) then
    return 1
  end
  for v = 0, 1 do
    local turn = 45 * v + 22
    for k = 0, 3 do
      CreateSpriteLaser(EFFECT, ANIM_BULLET_SLASERB, "Stage3Warning.update", b.x, b.y, turn + 90 * k, 0, 2, 400, { 45 })
    end
    if Wait(45) then
      return 1
    end
    for k = 0, 3 do
      CreateBlueLaser(b.x, b.y, turn + 90 * k, 4 * LevelSpeed[level], 5, 90)
    end
    for r = 1, (level == 0 and 1 or level + 1) do
      if Wait(30) then
        return 1
      end
      Ring(ANIM_BULLET_B2, b.x, b.y, level == 0 and 10 or 14, r * 9, 1.2 * LevelSpeed[level])
    end
    if Wait(40) then
      return 1
    end
  end
  return Leave(b, 0, 1.5, 0)
end

Stage3Armour = Looped(Armour, {
  dead = function(b)
    game.quake = 20
    PlaySound(SOUND_EXPLODE1)
  end,
})
