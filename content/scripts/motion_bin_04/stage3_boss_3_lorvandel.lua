-- Stage 3's boss, Lorvandel: fans, then her chandelier, then a spiral with
-- lasers (looks, settings and shared helpers in stage3_boss.lua).

local function LorvandelOpen(b, loop)
  local level = Level(loop)
  Vars(b).level = level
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
      Fan(ANIM_BULLET_R2, b.x, b.y + 8, AimFrom(b.x, b.y), LevelCount(level, 3), 15,
          (1.5 + t / 100) * LevelSpeed[level])
    elseif t == 80 then
      Ring(ANIM_BULLET_P2, b.x, b.y, LevelCount(level, 16), i, 1.1 * LevelSpeed[level])
      MoveTo(b, 128 + 60 * math.sin(i / 90), 60 + 10 * math.cos(i / 50), 40)
    end
  end)
  if died then
    return 1
  end
  return NextPhase(b, "Stage3Lorvandel.phase2")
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
  local level = Vars(b).level
  Talk(6, "THE LIGHTS", "PLEASE.")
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
      local aim = AimFrom(b.x, b.y)
      Stage3Warn(b, { aim - 20, aim + 20 }, ANIM_BULLET_SLASERR, 30)
      Vars(b).aim = aim
    elseif t == 60 then
      local aim = Vars(b).aim
      CreateLaser(BULLET, ANIM_BULLET_SLASERR, "Stage3LaserCurve.update", b.x, b.y, aim - 20, 4.5 * LevelSpeed[level],
                  5, 90)
      CreateLaser(BULLET, ANIM_BULLET_SLASERR, "Stage3LaserCurve.update", b.x, b.y, aim + 20, 4.5 * LevelSpeed[level],
                  5, 90, { 0 })
    elseif t == 100 then
      MoveTo(b, 80 + 96 * (math.floor(i / 120) % 2), 64, 50)
    end
  end)
  if died then
    return 1
  end
  b:RemoveChildByTag("Stage3Chandelier.update")
  return NextPhase(b, "Stage3Lorvandel.phase3")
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
                 1.4 * LevelSpeed[level])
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
  local level = Vars(b).level
  Talk(6, "ENOUGH!", "")
  MoveTo(b, 128, 70, 40)
  local arms = level == 0 and 2 or (level == 1 and 3 or 4)
  local died = Phase(b, 900, 0, function(i)
    if i > 40 and i % ({ [0] = 12, 9, 6 })[level] == 0 then
      for k = 0, arms - 1 do
        local a = i * 2.3 + k * 360 / arms
        Create(BULLET, BULLET_NONAME, ANIM_BULLET_P1, b.x, b.y, a, 1.3 * LevelSpeed[level])
        Create(BULLET, BULLET_NONAME, ANIM_BULLET_B1, b.x, b.y, -a, 1.1 * LevelSpeed[level])
      end
    end
    if i % 240 == 120 then
      Stage3Warn(b, { 45, 135, 225, 315 }, ANIM_BULLET_SLASERB, 40)
    elseif i % 240 == 160 then
      for k = 0, 3 do
        CreateBlueLaser(b.x, b.y, 45 + 90 * k, 5 * LevelSpeed[level], 5, 110)
      end
    end
  end)
  if died then
    return 1
  end
  return Flee(b)
end

Stage3Lorvandel = Looped(LorvandelOpen, {
  phase2 = LorvandelChandelier,
  phase3 = LorvandelSpiral,
  dead = function(b)
    Stage3Fall(b)
    local found = game.gameScene and game.gameScene:GetSecret() or 0
    if not Vars(b).fled then
      UnlockAcv(27)
    end
    if found >= 6 then
      -- All six secrets of the mansion: its master comes down.
      kolven_appear = 1
      UnlockAcv(54)
      Talk(8, "ALL SIX?", "FACE ME.")
      Create(ENEMY, BULLET_ENEMY_KOLVEN, ANIM_ENEMY_KOLVEN, 128, -40, 180, 0)
    else
      Talk(6, "SECRETS: " .. found, "OF SIX...")
      Stage3EndStage()
    end
  end,
})
