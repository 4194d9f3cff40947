-- Stand-in enemies of the sample stages: a few plain shooters so that every
-- stage of a run can be played, won and lost. Each one leaves the field or
-- dies by itself; the EX keeper ends its stage when it goes.

-- Looks: the large orbs and the small orb of the enemy sheet.
local function Look(anim, x, y, size, box)
  RegisterAnimationInfo(anim, TEXTURE_CHARS1, 1, 1, x, y, size, size, true)
  SetCollisionRect(anim, 0, 0, box, box)
end
Look(ANIM_ENEMY_YPL, 56, 320, 32, 24)
Look(ANIM_ENEMY_YPR, 56, 356, 32, 24)
Look(ANIM_ENEMY_YRBL, 56, 392, 32, 24)
Look(ANIM_ENEMY_JEWELB, 164, 320, 16, 12)
Look(ANIM_ENEMY_LORVANDEL, 56, 428, 32, 28)

-- Settings: life, score, point items, small-item divisor, ground flag and
-- script table.
local function Setting(type, life, score, items, name)
  RegisterBulletSetting(type, BulletSetting(life, score, items, 1, false, name))
end
Setting(BULLET_ENEMY_S2Y1, 40, 300, 1, "StandinShooter")
Setting(BULLET_ENEMY_S2Y2, 30, 200, 1, "StandinDiver")
Setting(BULLET_ENEMY_S3Y1, 90, 800, 3, "StandinRing")
Setting(BULLET_ENEMY_S0_1, 20, 10, 0, "StandinTarget")
Setting(BULLET_ENEMY_S4Y1, 1500, 20000, 10, "StandinKeeper")


-- The angle from an actor to the player (straight down without a player).
local function AimAt(b)
  local p = game.player
  if p then
    return Angle(b.x, b.y, p.x, p.y)
  end
  return 180
end

-- Climbs out of the top of the field.
local function Leave(b)
  b.angle = 0
  b:SpeedChange(0, 2, 40)
  return Hold()
end

-- Comes down, stops, fires vars[1] aimed fans of three (two without args),
-- then climbs out.
StandinShooter = {
  update = function(b)
    b.angle = 180
    b:SpeedChange(2.5, 0, 45)
    if Wait(50) then
      return 1
    end
    for _ = 1, Arg(b, 1, 2) do
      local aim = AimAt(b)
      for k = -1, 1 do
        Create(BULLET, BULLET_NONAME, ANIM_BULLET_B1, b.x, b.y + 8, aim + 12 * k, 1.6)
      end
      if Wait(40) then
        return 1
      end
    end
    return Leave(b)
  end,
}

-- Drops towards where the player was when it appeared and goes on out of
-- the bottom of the field.
StandinDiver = {
  update = function(b)
    b.angle = AimAt(b)
    b:SpeedChange(1, 3, 40)
    return Hold()
  end,
}

-- Comes down, fires three rings of twelve, each turned half a step, and
-- climbs out.
StandinRing = {
  update = function(b)
    b.angle = 180
    b:SpeedChange(2, 0, 60)
    if Wait(60) then
      return 1
    end
    for ring = 0, 2 do
      for k = 0, 11 do
        Create(BULLET, BULLET_NONAME, ANIM_BULLET_R2, b.x, b.y, k * 30 + ring * 15, 1.3)
      end
      if Wait(30) then
        return 1
      end
    end
    return Leave(b)
  end,
  -- Shot down, it shakes the screen for half a second.
  dead = function(b)
    game.quake = 30
  end,
}

-- The tutorial's target: floats in place, blinking, and goes after vars[1]
-- frames (240 without args).
StandinTarget = {
  update = function(b)
    for i = 1, Arg(b, 1, 240) do
      if coyield(0) then
        return 1
      end
      b.color = ColorF(1, 1, 1, 0.6 + 0.4 * (math.floor(i / 8) % 2))
    end
    return Vanish(b)
  end,
}

-- Holds the field of the EX stage: comes down and stays, sweeps slow fans
-- from side to side for vars[1] frames (900 without args), and ends the
-- stage when it goes, shot down or not.
StandinKeeper = {
  update = function(b)
    b.noosdead = true
    b.angle = 180
    b:SpeedChange(2, 0, 60)
    if Wait(60) then
      return 1
    end
    game.gameScene:SetFaceId(5)
    game.gameScene:SetFaceStr(0, "NOT ONE STEP")
    game.gameScene:SetFaceStr(1, "FURTHER.")
    local frames = Arg(b, 1, 900)
    for i = 1, frames do
      if i % 20 == 0 then
        local sweep = 180 + 50 * math.sin(i / 60)
        for k = -2, 2 do
          Create(BULLET, BULLET_NONAME, ANIM_BULLET_G2, b.x, b.y + 12, sweep + 15 * k, 1.4)
        end
      end
      if coyield(0) then
        return 1
      end
    end
    game.gameScene:SetEndStage()
    return Vanish(b)
  end,
  dead = function(b)
    game.gameScene:SetEndStage()
  end,
}
