-- The midboss Brellis and the boss Ostrave of the extra stage. Both fight
-- in phases chained with nextupdate ("ExOstrave.phase2"); the boss's death
-- clears the bullets and ends the stage. MILD (game.mild) thins and slows
-- their bullets.

-- Looks, in the extra stage's band of the enemy sheet (y 240..319).
Look(ANIM_ENEMY_BRELLIS, TEXTURE_CHARS1, 1, 1, 288, 240, 64, 64, 40, 36)
Look(ANIM_ENEMY_OSTRAVE, TEXTURE_CHARS1, 1, 1, 352, 240, 80, 80, 48, 44)

-- Life, score, point items, script table, small-item divisor, ground flag
-- and the name on the boss gauge. The phases end by the part of the full
-- life left.
local kBrellisLife = 18000
local kOstraveLife = 30000
Setting(BULLET_ENEMY_BRELLIS, kBrellisLife, 30000, 20, "ExBrellis", 60, false, "BRELLIS")
Setting(BULLET_ENEMY_OSTRAVE, kOstraveLife, 100000, 40, "ExOstrave", 60, false, "OSTRAVE")

-- A beam of the boss: grows down its warned lane (from y 40, below the
-- swaying boss), holds vars[1] frames once it reached the bottom of the
-- field, then fades.
function ExBeam(b)
  if Wait(34 + Arg(b, 1, 30)) then
    return 1
  end
  GetBulletLaser(b):FadeOut()
  return Hold()
end

-- An orbiter: a lantern circling its parent (SYNC_RT at radius 44) and
-- dropping a slow aimed shot every vars[2] frames; it flies off when the
-- parent is gone or calls it back.
function ExOrbiter(b)
  b.syncParentPos = SYNC_RT
  b.relr = 44
  b.angle = Arg(b, 1, 0)
  b:StopAnimation()
  b.animFrame = 2
  local every = Arg(b, 2, 80)
  local i = 0
  while b.parent do
    i = i + 1
    b.angle = b.angle + 1.2
    if i % every == 0 then
      CreateBulletAim(ANIM_BULLET_Y1, b.x, b.y, 1.6)
    end
    if coyield(0) then
      return 1
    end
  end
  b.syncParentPos = SYNC_FALSE
  b.angle = b.x < 128 and 270 or 90
  b:SpeedChange(0, 2.5, 30)
  return Hold()
end

-- Glides from where it is to (x, y) in n frames; true when it died.
local function GlideTo(b, x, y, n)
  local x0, y0 = b.x, b.y
  for i = 1, n do
    local t = math.sin(i / n * math.pi / 2)
    b.x = x0 + (x - x0) * t
    b.y = y0 + (y - y0) * t
    if coyield(0) then
      return true
    end
  end
  return false
end

-- Whether the life left is below the part `part` of the full life.
local function Below(b, full, part)
  return b.life < full * part
end

-- Sways about the middle of the field: x at step i of a sway of
-- `reach` pixels and period 2 pi `slow` frames (the middle at step 0).
local function Sway(b, i, reach, slow)
  b.x = 128 + reach * math.sin(i / slow)
end

-- Brellis, the midboss: a hooded sentinel. It stays up to some 700
-- frames, spinning rings, then aimed fans with needles down its flanks
-- until half its life is gone, and flies off if it is still there.
ExBrellis = {
  update = function(b)
    b.noosdead = true
    if GlideTo(b, 128, 64, 70) then
      return 1
    end
    ShowGauge(b)
    local n = Mild() and 12 or 18
    local i = 0
    for volley = 0, 9 do
      Ring(ANIM_BULLET_P2, b.x, b.y + 8, n, volley * 7 * (volley % 2 == 0 and 1 or -1),
           Pace(1.3 + 0.1 * (volley % 3)))
      for _ = 1, 30 do
        i = i + 1
        Sway(b, i, 40, 50)
        if coyield(0) then
          return 1
        end
      end
      if Below(b, kBrellisLife, 0.5) then
        break
      end
    end
    EraseAllBullet()
    b.nextupdate = "ExBrellis.phase2"
    return 1
  end,
  phase2 = function(b)
    if GlideTo(b, 128, 64, 30) then
      return 1
    end
    for i = 1, 360 do
      if i % 45 == 0 then
        Fan(ANIM_BULLET_BL, b.x, b.y + 10, AimFrom(b.x, b.y), Mild() and 3 or 5, 16, Pace(2))
      end
      if i % 12 == 0 and not Mild() then
        -- Needles down both flanks: short sprite lasers.
        for side = -1, 1, 2 do
          CreateSpriteLaser(BULLET, ANIM_BULLET_PA0, b.x + 20 * side, b.y, 180 + 25 * side, 1.6,
                            3, 14)
        end
      end
      Sway(b, i, 50, 60)
      if coyield(0) then
        return 1
      end
    end
    b.nextupdate = "ExBrellis.leave"
    return 1
  end,
  leave = function(b)
    b.noosdead = false
    return Leave(b, 0, 2.5, 0)
  end,
  dead = function(b)
    if b.hit then
      EraseAllBullet()
      game.quake = 30
      Explode(b.x - 12, b.y)
      Explode(b.x + 12, b.y + 8)
      Talk(2, "BRELLIS...", "HAS FALLEN")
    end
  end,
}

-- Ostrave, the cellar's keeper. Three phases by its life: rings and aimed
-- fans, warned lasers with slow rings, then a three-armed spiral with aimed
-- streams. Its death clears the bullets and ends the stage.
ExOstrave = {
  update = function(b)
    b.noosdead = true
    b.vars = { warn = {} }
    if GlideTo(b, 128, 60, 90) then
      return 1
    end
    ShowGauge(b)
    b.nextupdate = "ExOstrave.phase1"
    return 1
  end,
  phase1 = function(b)
    local n = Mild() and 14 or 22
    local i = 0
    while not Below(b, kOstraveLife, 2 / 3) do
      i = i + 1
      if i % 70 == 1 then
        Ring(ANIM_BULLET_R2, b.x, b.y + 10, n, i % 140 == 1 and 0 or 180 / n, Pace(1.3))
      end
      if i % 70 == 36 then
        Fan(ANIM_BULLET_YL, b.x, b.y + 10, AimFrom(b.x, b.y), Mild() and 3 or 5, 13, Pace(2.1))
      end
      Sway(b, i, 36, 70)
      if coyield(0) then
        return 1
      end
    end
    EraseAllBullet()
    b.nextupdate = "ExOstrave.phase2"
    return 1
  end,
  phase2 = function(b)
    if GlideTo(b, 128, 50, 40) then
      return 1
    end
    local i = 0
    while not Below(b, kOstraveLife, 1 / 3) do
      i = i + 1
      local t = i % 150
      if t == 1 then
        -- Three lanes: on the player and 64 pixels to each side.
        local p = game.player
        local px = p and p.x or 128
        b.vars.warn = { px - 64, px, px + 64 }
      elseif t == 56 then
        for _, x in ipairs(b.vars.warn) do
          CreateLaser(BULLET, ANIM_BULLET_SLASERB, "ExBeam", x, 40, 180, Pace(8), 6, 260, { 50 })
        end
        b.vars.warn = {}
      end
      if t % 50 == 25 then
        Ring(ANIM_BULLET_B2, b.x, b.y + 10, Mild() and 10 or 16, i, Pace(1.1))
      end
      Sway(b, i, 44, 60)
      if coyield(0) then
        return 1
      end
    end
    b.vars.warn = {}
    EraseAllBullet()
    b.nextupdate = "ExOstrave.phase3"
    return 1
  end,
  phase3 = function(b)
    if GlideTo(b, 128, 56, 30) then
      return 1
    end
    -- Two orbiting lanterns join in (one in MILD).
    for k = 0, Mild() and 0 or 1 do
      Create(ENEMY, BULLET_ENEMY_S4B2, ANIM_ENEMY_QUILMET_L, "ExOrbiter", b.x, b.y, 0, 0,
             { 180 * k, Mild() and 120 or 80 })
      local o = _bullet()
      if o then
        o.tag = "ExOrbiter"
        b:SetChild(o)
      end
    end
    local turn = 0
    local every = Mild() and 9 or 6
    local i = 0
    while true do
      i = i + 1
      if i % every == 0 then
        turn = turn + 11
        Ring(ANIM_BULLET_P2, b.x, b.y + 8, 3, turn, Pace(1.5))
      end
      if i % 100 == 50 then
        for _ = 1, Mild() and 2 or 3 do
          CreateBulletAim(ANIM_BULLET_RL, b.x, b.y + 12, Pace(2.6))
          if Wait(6) then
            return 1
          end
        end
      end
      Sway(b, i, 30, 90)
      if coyield(0) then
        return 1
      end
    end
  end,
  -- Warning lines of the coming lasers, blinking, under the boss.
  render = function(b)
    local v = b.vars
    if type(v) == "table" and type(v.warn) == "table" then
      local a = 0.2 + 0.25 * (math.floor(b.frame / 4) % 2)
      for _, x in ipairs(v.warn) do
        SquareRequest(x - 1, 40, 2, 240, 12, ColorF(0.6, 0.8, 1, a))
      end
    end
    b:RenderActor(1)
  end,
  dead = function(b)
    b:RemoveChildByTag("ExOrbiter")
    EraseAllBullet()
    if b.hit then
      game.quake = 60
      Explode(b.x, b.y)
      Explode(b.x - 20, b.y + 10)
      Explode(b.x + 20, b.y - 6)
      Talk(8, "THE CELLAR", "FALLS", "SILENT...")
    end
    game.gameScene:SetEndStage()
  end,
}
