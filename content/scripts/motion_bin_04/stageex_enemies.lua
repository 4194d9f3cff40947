-- The enemies of the extra stage (the cellar). Each one comes in, shoots a
-- readable pattern and leaves the field by itself; MILD (game.mild) thins
-- and slows their bullets.

-- Looks, drawn in the extra stage's band of the enemy sheet (y 240..319):
-- QUILMET_L holds four 32-pixel small enemies side by side (the frame picks
-- the look: 0 bat, 1 knight, 2 lantern, 3 lancer); QUILMET_R four 40-pixel
-- larger ones (0 wheel, 1 bulwark, 2 and 3 the tutorial's targets).
Look(ANIM_ENEMY_QUILMET_L, TEXTURE_CHARS1, 4, 1, 0, 240, 32, 32, 20, 20)
Look(ANIM_ENEMY_QUILMET_R, TEXTURE_CHARS1, 4, 1, 128, 240, 40, 40, 26, 26)

-- Settings: life, score, point items and script table.
Setting(BULLET_ENEMY_S4Y1, 24, 200, 1, "ExBat")
Setting(BULLET_ENEMY_S4Y2, 60, 500, 2, "ExKnight")
Setting(BULLET_ENEMY_S4B1, 110, 900, 3, "ExLantern")
-- The boss's orbiting lanterns (their update function is given by name).
Setting(BULLET_ENEMY_S4B2, 240, 1500, 2, "")
Setting(BULLET_ENEMY_S4YM1, 140, 1200, 3, "ExLancer")
Setting(BULLET_ENEMY_CIRCLE, 320, 3000, 5, "ExWheel")
Setting(BULLET_ENEMY_HARD, 700, 6000, 8, "ExBulwark")

-- Whether an enemy at (x, y) may open fire: on the field's upper part and
-- not on top of the player, so no bullet starts close to it unannounced.
local function MayFire(x, y)
  local p = game.player
  if y < 8 or y > 170 or x < 0 or x > 256 then
    return false
  end
  return not p or Distance(x, y, p.x, p.y) > 72
end

-- A bat: flies the course of its stage line and, vars[1] frames in (40
-- without args), drops vars[2] aimed shots (1 without args), 20 frames
-- apart; then flies on out of the field.
ExBat = {
  update = function(b)
    ShowFrame(b, 0)
    if Wait(Arg(b, 1, 40)) then
      return 1
    end
    local shots = Arg(b, 2, 1)
    if Mild() then
      shots = math.ceil(shots / 2)
    end
    for _ = 1, shots do
      if MayFire(b.x, b.y) then
        CreateBulletAim(ANIM_BULLET_R2, b.x, b.y + 6, Pace(2.2))
      end
      if Wait(20) then
        return 1
      end
    end
    return Hold()
  end,
}

-- A knight: comes down, stops, fires two aimed fans of five (three in
-- MILD), and climbs out.
ExKnight = {
  update = function(b)
    ShowFrame(b, 1)
    b.angle = 180
    b:SpeedChange(2.5, 0, 40)
    if Wait(50) then
      return 1
    end
    for _ = 1, 2 do
      if MayFire(b.x, b.y) then
        Fan(ANIM_BULLET_B2, b.x, b.y + 8, AimFrom(b.x, b.y), Mild() and 3 or 5, 14, Pace(1.8))
      end
      if Wait(45) then
        return 1
      end
    end
    return Leave(b, 0, 2, 0)
  end,
}

-- A lantern: sinks in, fires three rings of sixteen (ten in MILD), each
-- turned half a gap, with dim orange glow, and climbs out.
ExLantern = {
  update = function(b)
    ShowFrame(b, 2)
    b.angle = 180
    b:SpeedChange(1.8, 0, 60)
    if Wait(60) then
      return 1
    end
    local n = Mild() and 10 or 16
    for ring = 0, 2 do
      if MayFire(b.x, b.y) then
        Ring(ANIM_BULLET_Y2, b.x, b.y, n, ring * 180 / n, Pace(1.3))
      end
      if Wait(36) then
        return 1
      end
    end
    if Wait(20) then
      return 1
    end
    return Leave(b, 0, 2, 0)
  end,
}

-- A lancer: slides in from its side to x vars[1], marks a line straight
-- down for 45 frames, then fires a laser down that line and slides out the
-- way it came.
ExLancer = {
  update = function(b)
    ShowFrame(b, 3)
    local from = b.x
    local to = Arg(b, 1, 128)
    for i = 1, 40 do
      b.x = from + (to - from) * math.sin(i / 40 * math.pi / 2)
      if coyield(0) then
        return 1
      end
    end
    b.flag = 1 -- the render draws the warning line while flag is 1
    if Wait(45) then
      return 1
    end
    b.flag = 0
    if MayFire(b.x, b.y) then
      CreateLaser(BULLET, ANIM_BULLET_SLASERP, b.x, b.y + 12, 180, Pace(7), 5, 220)
    end
    if Wait(40) then
      return 1
    end
    b.angle = from < to and 270 or 90
    b:SpeedChange(0, 2.5, 30)
    return Hold()
  end,
  render = function(b)
    if b.flag == 1 then
      local a = 0.25 + 0.2 * (math.floor(b.frame / 4) % 2)
      SquareRequest(b.x - 1, b.y + 12, 2, 240, 12, ColorF(1, 0.5, 1, a))
    end
    b:RenderActor(1)
  end,
}

-- A wheel: rolls down the field slowly, turning, and sprays two arms of a
-- spiral while it is in the upper part of the field; leaves at the bottom.
ExWheel = {
  update = function(b)
    ShowFrame(b, 0)
    b.angle = 180
    b.speed = 0.6
    local turn = 0
    local every = Mild() and 10 or 6
    while true do
      b.drawAngle = b.drawAngle + 3
      if b.frame % every == 0 and MayFire(b.x, b.y) and b.y > 20 then
        turn = turn + 17
        Ring(ANIM_BULLET_G2, b.x, b.y, 2, turn, Pace(1.5))
      end
      if coyield(0) then
        return 1
      end
    end
  end,
  -- Shot down, it bursts into a last small ring of slow bullets (none in
  -- MILD) that a player below has time to read.
  dead = function(b)
    if b.hit and not Mild() and MayFire(b.x, b.y) then
      Ring(ANIM_BULLET_G1, b.x, b.y, 8, 0, 1)
    end
  end,
}

-- A bulwark: an armoured sentry that sinks in, sends aimed streams of four
-- (three in MILD) every second for vars[1] frames (360 without args), then
-- climbs out. Shot down, it shakes the cellar.
ExBulwark = {
  update = function(b)
    ShowFrame(b, 1)
    b.angle = 180
    b:SpeedChange(1.5, 0, 50)
    if Wait(50) then
      return 1
    end
    local frames = Arg(b, 1, 360)
    for i = 1, frames do
      if i % 60 == 1 and MayFire(b.x, b.y) then
        for _ = 1, Mild() and 3 or 4 do
          CreateBulletAim(ANIM_BULLET_RL, b.x, b.y + 10, Pace(2.4))
          if Wait(5) then
            return 1
          end
        end
      end
      if coyield(0) then
        return 1
      end
    end
    return Leave(b, 0, 2, 0)
  end,
  dead = function(b)
    if b.hit then
      game.quake = 20
      Explode(b.x, b.y, 2)
      PlaySound(SOUND_EXPLODE1)
    end
  end,
}
