-- Stage 1, the forest road: its looks, settings and small enemies. The
-- stage teaches the basics, so every enemy here fires little, slowly and
-- where the player can see it coming. In the second loop (updatex) each one
-- fires more and a little faster.

-- Looks: the sprites drawn for stage 1 (enemy sheet y 0..79, bosses on the
-- background-object sheet y 64..159). Hit boxes stay well inside the art.
Look(ANIM_ENEMY_YGR, TEXTURE_CHARS1, 2, 8, 0, 0, 32, 32, 18, 18)
Look(ANIM_ENEMY_YGL, TEXTURE_CHARS1, 2, 8, 64, 0, 32, 32, 18, 18)
Look(ANIM_ENEMY_YBR, TEXTURE_CHARS1, 2, 8, 128, 0, 32, 32, 18, 18)
Look(ANIM_ENEMY_YBL, TEXTURE_CHARS1, 2, 8, 192, 0, 32, 32, 18, 18)
Look(ANIM_ENEMY_YPR, TEXTURE_CHARS1, 2, 8, 256, 0, 32, 32, 22, 22)
Look(ANIM_ENEMY_YPL, TEXTURE_CHARS1, 2, 8, 320, 0, 32, 32, 22, 22)
Look(ANIM_ENEMY_YWGR, TEXTURE_CHARS1, 2, 6, 384, 0, 32, 32, 20, 20)
Look(ANIM_ENEMY_YWGL, TEXTURE_CHARS1, 2, 6, 448, 0, 32, 32, 20, 20)
Look(ANIM_ENEMY_YB3P, TEXTURE_CHARS1, 1, 1, 0, 40, 32, 32, 24, 24)
Look(ANIM_ENEMY_JEWELY, TEXTURE_CHARS1, 4, 6, 32, 40, 32, 32, 18, 18)
Look(ANIM_ENEMY_DWELA, TEXTURE_BGOBJ, 1, 1, 0, 64, 64, 64, 30, 36)
Look(ANIM_ENEMY_DWELAL, TEXTURE_BGOBJ, 1, 1, 64, 64, 64, 64, 30, 36)
Look(ANIM_ENEMY_DWELAR, TEXTURE_BGOBJ, 1, 1, 128, 64, 64, 64, 30, 36)
Look(ANIM_ENEMY_HYP, TEXTURE_BGOBJ, 1, 1, 192, 64, 64, 64, 34, 40)
Look(ANIM_ENEMY_HYPL, TEXTURE_BGOBJ, 1, 1, 256, 64, 64, 64, 34, 40)
Look(ANIM_ENEMY_HYPR, TEXTURE_BGOBJ, 1, 1, 320, 64, 64, 64, 34, 40)

-- Settings: life, score, point items, script table, small-item divisor and
-- ground flag (the bosses' are with their scripts).
Setting(BULLET_ENEMY_Y1, 250, 200, 1, "Stage1Sprout", 20)
Setting(BULLET_ENEMY_Y2, 300, 300, 1, "Stage1Swoop", 20)
Setting(BULLET_ENEMY_Y3, 1600, 1000, 3, "Stage1Bloomer", 30)
Setting(BULLET_ENEMY_Y4, 1200, 800, 2, "Stage1Stump", 30, true)
Setting(BULLET_ENEMY_Y5, 800, 600, 2, "Stage1Wisp", 30)
Setting(BULLET_ENEMY_DWELB, 900, 3000, 6, "Stage1Treasure", 10)

-- A bullet that leaves fast, rests for vars[1] frames and goes on, aimed at
-- the player, at vars[2] (a bloom that a new player sees form and then
-- come).
Stage1Bloom = function(b)
  local from = b.speed
  b:SpeedChange(from, 0, 30)
  if Wait(30 + Arg(b, 1, 20)) then
    return 1
  end
  b.angle = AimFrom(b.x, b.y)
  b:SpeedChange(0, Arg(b, 2, 1.5), 30)
  return Hold()
end

-- Y1, the sprout: floats down, fires one aimed bullet (three in the second
-- loop) and drifts on down out of the field. vars[1] leans its path (degrees).
local function Sprout(b, loop)
  local shots = 1 + 2 * loop
  b.angle = 180 + Arg(b, 1, 0)
  b:SpeedChange(1.8, 0.7, 50)
  if Wait(50) then
    return 1
  end
  for _ = 1, shots do
    CreateBulletAim(ANIM_BULLET_B2, b.x, b.y + 6, 1.6)
    if Wait(12) then
      return 1
    end
  end
  b:SpeedChange(1.4, 60)
  return Hold()
end

Stage1Sprout = Looped(Sprout)

-- Y2, the swoop: dives in from the top (vars[1]: 1 on the left heading
-- right, -1 on the right heading left), curls up across the field, fires an
-- aimed fan halfway and leaves by the far side.
local function Swoop(b, loop)
  local n, step = 3 + 2 * loop, 14 - 3 * loop
  local side = Arg(b, 1, 1)
  b.angle = 180 - 30 * side
  b.speed = 2.6
  b:AngleChange(180 - 120 * side, 70)
  if Wait(35) then
    return 1
  end
  Fan(ANIM_BULLET_B1, b.x, b.y, AimFrom(b.x, b.y), n, step, 1.7)
  return Hold()
end

Stage1Swoop = Looped(Swoop)

-- Y3, the bloomer: comes down and stays a while, opening rings of blooms
-- that rest and then come at the player; it climbs away after its rings.
local function Bloomer(b, loop)
  local rings, n = 2 + loop, 8 + 4 * loop
  b.angle = 180
  b:SpeedChange(2.2, 0, 60)
  if Wait(70) then
    return 1
  end
  for r = 1, rings do
    for k = 0, n - 1 do
      Create(BULLET, BULLET_NONAME, ANIM_BULLET_R2, "Stage1Bloom", b.x, b.y, k * 360 / n + r * 9,
             2.0, { 10 + 6 * (k % 3), 1.2 + 0.1 * rings })
    end
    PlaySound(SOUND_MBELL1)
    if Wait(70) then
      return 1
    end
  end
  return Leave(b, 0, 1.5)
end

Stage1Bloomer = Looped(Bloomer, {
  -- Shot down, it shakes the ground a little.
  dead = function(b)
    if b.hit then
      game.quake = 12
    end
  end,
})

-- Y4, the stump: a ground turret riding the scroll. While on the upper part
-- of the field it fires short streams down the line to the player; it fires
-- nothing once it is close to the player's side of the field. Should the
-- scroll stop with it still on the field, it sinks on out of the bottom.
local function Stump(b, loop)
  local streak, pause = 3 + 2 * loop, 100 - 30 * loop
  while true do
    if Wait(pause) then
      return 1
    end
    if game.scrollSpeed == 0 and b.speed == 0 then
      b.angle = 180
      b:SpeedChange(0.5, 30)
    end
    if b.y > 20 and b.y < 150 then
      local aim = AimFrom(b.x, b.y)
      for k = 1, streak do
        Create(BULLET, BULLET_NONAME, ANIM_BULLET_Y2, b.x, b.y, aim, 1.4 + 0.25 * k)
      end
    end
  end
end

Stage1Stump = Looped(Stump, {
  -- Shot down, a second blast: the ground piece breaks up.
  dead = function(b)
    if b.hit then
      Explode(b.x, b.y, 3)
    end
  end,
})

-- Y5, the wisp: slides in from a side (vars[1]: 1 from the left, -1 from
-- the right), pausing to send a slow spinning stream, and slides out.
local function Wisp(b, loop)
  local arms, count = 1 + loop, 10 + 4 * loop
  local side = Arg(b, 1, 1)
  b.angle = 90 * side
  b:SpeedChange(2.4, 0, 50)
  if Wait(55) then
    return 1
  end
  for i = 1, count do
    for a = 0, arms - 1 do
      Create(BULLET, BULLET_NONAME, ANIM_BULLET_G1, b.x, b.y, 180 + side * i * 11 + a * 360 / arms, 1.5)
    end
    if Wait(8) then
      return 1
    end
  end
  b.angle = 90 * side
  b:SpeedChange(2, 50)
  return Hold()
end

Stage1Wisp = Looped(Wisp)

-- The treasure: a jewel carrier that crosses the field on a wave and fires
-- nothing (in the second loop, a ring as it goes). Shot down it spills its
-- load and shows what it was worth.
local function Treasure(b, loop)
  local ring = loop == 1
  local side = Arg(b, 1, 1)
  local y0 = b.y
  b.angle = 90 * side
  b.speed = 1.1
  for i = 1, 400 do
    if coyield(0) then
      return 1
    end
    b.y = y0 + 24 * math.sin(i / 25)
    if ring and i % 90 == 45 then
      Ring(ANIM_BULLET_Y1, b.x, b.y, 10, i, 1.3)
    end
  end
  return Hold()
end

Stage1Treasure = Looped(Treasure, {
  dead = function(b)
    if b.hit then
      PutSmallItems(b.x, b.y, 10, false)
      CreateScoreText(b.x, b.y - 12, 3000, 1)
      PlaySound(SOUND_ITEM)
    end
  end,
})
