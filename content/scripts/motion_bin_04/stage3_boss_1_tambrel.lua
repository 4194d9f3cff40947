-- Stage 3's first midboss, Tambrel: fans and rings, then two orbiting
-- hands (looks, settings and shared helpers in stage3_boss.lua).

local function TambrelOpen(b, loop)
  local level = Level(loop)
  Vars(b).level = level
  Talk(3, "MY HALL.", "TURN BACK.")
  if Enter(b, 64) then
    return 1
  end
  ShowGauge(b)
  local full = b.life
  local died = Phase(b, 540, full * 0.55, function(i)
    if i % 60 == 20 then
      Fan(ANIM_BULLET_P2, b.x, b.y + 8, AimFrom(b.x, b.y), LevelCount(level, 3), 16,
          1.6 * LevelSpeed[level])
    elseif i % 60 == 50 then
      Ring(ANIM_BULLET_B1, b.x, b.y, LevelCount(level, 12), i, 1.2 * LevelSpeed[level])
    end
    if i % 120 == 1 then
      MoveTo(b, 128 + 50 * math.sin(i / 70), 64, 60)
    end
  end)
  if died then
    return 1
  end
  return NextPhase(b, "Stage3Tambrel.phase2")
end

-- Two hands orbit the midboss and fire outward streams.
local function TambrelHands(b)
  local level = Vars(b).level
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
      Ring(ANIM_BULLET_R2, b.x, b.y, LevelCount(level, 10), i * 3, 0.9 * LevelSpeed[level])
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
        Create(BULLET, BULLET_NONAME, ANIM_BULLET_Y1, b.x, b.y, b.angle, 1.6 * LevelSpeed[level])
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

Stage3Tambrel = Looped(TambrelOpen, {
  phase2 = function(b)
    return TambrelHands(b)
  end,
  dead = function(b)
    Stage3Fall(b)
    if not Vars(b).fled then
      UnlockAcv(25)
      Talk(3, "NOT BAD...", "")
    end
  end,
})
