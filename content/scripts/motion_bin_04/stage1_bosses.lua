-- Stage 1's midboss and boss: Dwela, the wood sprite who guards the road,
-- and the great Dwela at its end. Each fights in phases chained with
-- nextupdate; the patterns are few and slow, each shown long enough to be
-- learnt. The second loop (updatex) runs the same phases denser and faster.

-- Life, score, point items, script table, small-item divisor, ground flag
-- and the name on the boss gauge.
local kMidbossLife = 24000
local kBossLife = 28000
Setting(BULLET_ENEMY_DWELA, kMidbossLife, 20000, 12, "Stage1Dwela", 100, false, "DWELA")
Setting(BULLET_ENEMY_DWELA2, kBossLife, 50000, 20, "Stage1Dwela2", 100, false, "GREAT DWELA")

-- The frames since the boss took the field (its arrival frame is vars[1]).
local function Age(b)
  return game.gameScene.frame - Arg(b, 1, 0)
end

-- Glides to x over n frames, showing the leaning sprite on the way.
local function Glide(b, x, n, still, left, right)
  local x0 = b.x
  b:SetAnimation(x < x0 and left or right)
  for i = 1, n do
    if coyield(0) then
      return true
    end
    local t = i / n
    b.x = x0 + (x - x0) * (3 - 2 * t) * t * t
  end
  b:SetAnimation(still)
  return false
end

-- Comes down from the top, stops near it and shows its gauge; remembers
-- when it arrived. True when it died meanwhile.
local function Arrive(b)
  b.angle = 180
  b:SpeedChange(3, 0, 50)
  if Wait(50) then
    return true
  end
  b.vars = { game.gameScene.frame }
  ShowGauge(b)
  return false
end

----------------------------------------------------------------- midboss

-- Dwela leaves after 900 frames on the field. Shot down within its first
-- 540 frames it counts as a quick kill.
local kMidbossStay = 900
local kQuickKill = 540

local function DwelaFans(b, volleys, n, step)
  local xs = { 80, 176 }
  for v = 1, volleys do
    if Glide(b, xs[v % 2 + 1], 50, ANIM_ENEMY_DWELA, ANIM_ENEMY_DWELAL, ANIM_ENEMY_DWELAR) then
      return true
    end
    for _ = 1, 3 do
      Fan(ANIM_BULLET_B2, b.x, b.y + 10, AimFrom(b.x, b.y), n, step, 1.6)
      if Wait(18) then
        return true
      end
    end
  end
  return false
end

-- Calls two sprouts to her sides, then opens rings until she leaves.
local function DwelaRings(b, n, pause)
  Create(ENEMY, BULLET_ENEMY_Y1, ANIM_ENEMY_YGL, b.x - 40, b.y, 180, 0, { -15 })
  Create(ENEMY, BULLET_ENEMY_Y1, ANIM_ENEMY_YGR, b.x + 40, b.y, 180, 0, { 15 })
  local turn = 0
  while Age(b) < kMidbossStay do
    turn = turn + 1
    Ring(ANIM_BULLET_R1, b.x, b.y, n, turn * 7, 1.4)
    if turn % 3 == 0 then
      for k = 0, 5 do
        Create(BULLET, BULLET_NONAME, ANIM_BULLET_P2, "Stage1Bloom", b.x, b.y, k * 60 + turn * 5, 2.2,
               { 20, 1.5 })
      end
    end
    if Wait(pause) then
      return 1
    end
  end
  return Leave(b, 0, 2.5, 0) -- out of the top of the field, unbeaten
end

Stage1Dwela = {
  update = function(b)
    if Arrive(b) then
      return 1
    end
    if DwelaFans(b, 4, 5, 15) then
      return 1
    end
    b.nextupdate = "Stage1Dwela.phase2"
    return 1
  end,
  updatex = function(b)
    if Arrive(b) then
      return 1
    end
    if DwelaFans(b, 4, 7, 12) then
      return 1
    end
    b.nextupdate = "Stage1Dwela.phase2x"
    return 1
  end,
  phase2 = function(b)
    return DwelaRings(b, 14, 50)
  end,
  phase2x = function(b)
    return DwelaRings(b, 20, 36)
  end,
  -- Shot down: the field is cleared of its bullets, and a quick kill gets a
  -- bonus.
  dead = function(b)
    if not b.hit then
      return
    end
    EraseAllBullet()
    Explode(b.x, b.y, 6)
    game.quake = 30
    PlaySound(SOUND_EXPLODE1)
    PutItems(b.x, b.y, 6)
    UnlockAcv(21)
    if Age(b) < kQuickKill then
      UnlockAcv(28)
      game.player:AddScore(10000)
      CreateScoreText(b.x, b.y + 20, 10000, 1)
    end
    Talk(5, "OW! FINE,", "GO ON...")
  end,
}

-------------------------------------------------------------------- boss

-- The great Dwela flees if it is still up 3600 frames after it arrived;
-- shot down or gone, it ends the stage.
local kBossStay = 3600

-- Phase 1: aimed fans and slow rings by turns, gliding between them.
local function GreatFans(b, fan, ring, nextPhase)
  local xs = { 64, 128, 192, 128 }
  local i = 0
  if coyield(0) then
    return 1
  end
  while b.life > kBossLife * 2 / 3 do
    i = i + 1
    if Glide(b, xs[i % 4 + 1], 40, ANIM_ENEMY_HYP, ANIM_ENEMY_HYPL, ANIM_ENEMY_HYPR) then
      return 1
    end
    for _ = 1, 2 do
      Fan(ANIM_BULLET_B2, b.x, b.y + 12, AimFrom(b.x, b.y), fan, 13, 1.7)
      if Wait(20) then
        return 1
      end
    end
    Ring(ANIM_BULLET_R2, b.x, b.y, ring, i * 10, 1.2)
    if Wait(40) then
      return 1
    end
  end
  b.nextupdate = nextPhase
  return 1
end

-- Phase 2: two (three) arms of a slow turning stream, with an aimed shot
-- now and then.
local function GreatSpiral(b, arms, gap, nextPhase)
  EraseAllBullet()
  if Glide(b, 128, 40, ANIM_ENEMY_HYP, ANIM_ENEMY_HYPL, ANIM_ENEMY_HYPR) then
    return 1
  end
  local i = 0
  while b.life > kBossLife / 3 and Age(b) < kBossStay do
    i = i + 1
    if i % gap == 0 then
      for a = 0, arms - 1 do
        Create(BULLET, BULLET_NONAME, ANIM_BULLET_G2, b.x, b.y, i * 2.3 + a * 360 / arms, 1.3)
      end
    end
    if i % 50 == 0 then
      CreateBulletAim(ANIM_BULLET_YL, b.x, b.y + 12, 1.8)
    end
    if coyield(0) then
      return 1
    end
  end
  b.nextupdate = nextPhase
  return 1
end

-- Phase 3: rings of blooms that rest and then come, between aimed fans,
-- until it is shot down or flees.
local function GreatBlooms(b, n, fan)
  EraseAllBullet()
  local i = 0
  while Age(b) < kBossStay do
    i = i + 1
    if Glide(b, 128 + 60 * math.sin(i * 1.7), 40, ANIM_ENEMY_HYP, ANIM_ENEMY_HYPL, ANIM_ENEMY_HYPR)
    then
      return 1
    end
    for k = 0, n - 1 do
      Create(BULLET, BULLET_NONAME, ANIM_BULLET_R2, "Stage1Bloom", b.x, b.y, k * 360 / n + i * 11, 2.4,
             { 15 + 3 * (k % 4), 1.6 })
    end
    PlaySound(SOUND_MBELL1)
    if Wait(40) then
      return 1
    end
    Fan(ANIM_BULLET_B2, b.x, b.y + 12, AimFrom(b.x, b.y), fan, 16, 1.8)
    if Wait(40) then
      return 1
    end
  end
  return Leave(b, 0, 2.5, 0) -- out of the top of the field, unbeaten
end

Stage1Dwela2 = {
  update = function(b)
    game.player.resultstate = RS_STAGE1BOSS
    if Arrive(b) then
      return 1
    end
    b.nextupdate = "Stage1Dwela2.phase1"
    return 1
  end,
  updatex = function(b)
    game.player.resultstate = RS_STAGE2_1BOSS
    if Arrive(b) then
      return 1
    end
    b.nextupdate = "Stage1Dwela2.phase1x"
    return 1
  end,
  phase1 = function(b)
    return GreatFans(b, 5, 16, "Stage1Dwela2.phase2")
  end,
  phase1x = function(b)
    return GreatFans(b, 7, 24, "Stage1Dwela2.phase2x")
  end,
  phase2 = function(b)
    return GreatSpiral(b, 2, 6, "Stage1Dwela2.phase3")
  end,
  phase2x = function(b)
    return GreatSpiral(b, 3, 4, "Stage1Dwela2.phase3x")
  end,
  phase3 = function(b)
    return GreatBlooms(b, 10, 3)
  end,
  phase3x = function(b)
    return GreatBlooms(b, 16, 5)
  end,
  -- A soft golden halo under the sprite.
  render = function(b)
    local scale, color = b.scale, b.color
    b.scale = scale * (1.2 + 0.06 * math.sin(b.frame / 9))
    b.color = ColorF(1, 0.85, 0.4, 0.3)
    b:RenderActor(AB_ADD)
    b.scale = scale
    b.color = color
    b:RenderActor(AB_BLEND)
  end,
  -- Shot down or fled, it ends the stage.
  dead = function(b)
    EraseAllBullet()
    game.gameScene:SetEndStage()
    if not b.hit then
      return
    end
    Explode(b.x, b.y)
    Explode(b.x, b.y, 8)
    game.quake = 60
    PlaySound(SOUND_EXPLODE1)
    PutItems(b.x, b.y, 10)
    UnlockAcv(22)
    Talk(5, "YOU WIN...", "THE ROAD", "IS YOURS.")
  end,
}
