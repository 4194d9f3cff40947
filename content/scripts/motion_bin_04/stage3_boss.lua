-- Stage 3, the mansion: its midbosses, its boss and the hidden boss, one
-- file each after this one, which holds their looks, settings and what
-- they share.
--   Tambrel (first midboss): fans and rings, then two orbiting hands.
--   Vesprin (second midboss): sweeping static beams, then blue lasers.
--   Lorvandel (boss): fans, then her chandelier, then a spiral with lasers;
--   her fall ends the stage, unless the player found the stage's six
--   secrets: then Kolven comes down (route A) and his fall ends it.
-- Every phase ends early when the boss is shot down far enough and at the
-- latest after its time; a boss that outlasts its last phase flees, and a
-- fled boss unlocks no achievement. Second loop: `updatex`, denser and
-- faster; MILD (`game.mild`) thins the bullets and slows them (Level).

Look(ANIM_ENEMY_TAMBREL, TEXTURE_BGOBJ, 1, 8, 0, 256, 64, 64, 40, 40)
Look(ANIM_ENEMY_TAMBRELL, TEXTURE_BGOBJ, 1, 8, 64, 256, 32, 32)
Look(ANIM_ENEMY_TAMBRELR, TEXTURE_BGOBJ, 1, 8, 96, 256, 32, 32)
Look(ANIM_ENEMY_VESPRIN, TEXTURE_BGOBJ, 1, 8, 128, 256, 64, 64, 40, 40)
Look(ANIM_ENEMY_LORVANDEL, TEXTURE_BGOBJ, 1, 8, 192, 256, 72, 80, 40, 48)
Look(ANIM_ENEMY_CHANDELIER, TEXTURE_BGOBJ, 1, 8, 264, 256, 96, 48, 72, 24)
Look(ANIM_ENEMY_KOLVEN, TEXTURE_BGOBJ, 1, 8, 360, 256, 80, 88, 44, 52)

Setting(BULLET_ENEMY_TAMBREL1, 42000, 30000, 16, "Stage3Tambrel", 1, false, "TAMBREL")
Setting(BULLET_ENEMY_TAMBREL2, 1, 0, 0, "Stage3TambrelHand", 1, false, "")
Setting(BULLET_ENEMY_VESPRIN, 52000, 40000, 20, "Stage3Vesprin", 1, false, "VESPRIN")
Setting(BULLET_ENEMY_LORVANDEL, 50000, 100000, 30, "Stage3Lorvandel", 1, false, "LORVANDEL")
Setting(BULLET_ENEMY_CHANDELIER, 1, 0, 0, "Stage3Chandelier", 1, false, "")
Setting(BULLET_ENEMY_KOLVEN, 70000, 200000, 40, "Stage3Kolven", 1, false, "KOLVEN")

-- A boss's fall: sparks, the bullets cleared into the ratio, items and its
-- score shown.
function Stage3Fall(b)
  EraseAllBullet()
  Explode(b.x, b.y)
  Explode(b.x - 16, b.y + 10, 6)
  game.quake = 40
  if not Vars(b).fled then
    PutItems(b.x, b.y, 8)
    PutSmallItems(b.x, b.y, 12, true)
    CreateScoreText(b.x, b.y - 24, b.item * 1000, game.ratio)
  end
end

-- The stage's end after its last boss: the field is emptied, and a sweeper
-- in the effect list (which does not hold the clear back) sends off the wall
-- lamps that keep coming down, so that the clear follows the boss's fall.
Stage3Sweeper = {
  update = function(b)
    while true do
      EraseAllEnemy()
      if coyield(0) then
        return 1
      end
    end
  end,
}

function Stage3EndStage()
  game.gameScene:SetEndStage()
  Create(EFFECT, BULLET_EFFECT_FLAG, ANIM_NONE, "Stage3Sweeper.update", -32, -32, 0, 0)
  local sweeper = _bullet()
  if sweeper then
    sweeper.noosdead = true
  end
end

-- A static beam held by a boss: it turns by vars[1] degrees a frame (0.25
-- without args) from its heading and fades after vars[2] frames (180).
Stage3Beam = {
  update = function(b)
    local turn = Arg(b, 1, 0.25)
    b.lifetime = Arg(b, 2, 180)
    while true do
      b.drawAngle = b.drawAngle + turn
      if coyield(0) then
        return 1
      end
    end
  end,
}

-- Fades out every beam the boss holds (its children of the plain bullet
-- type; the gauge and its frame are of their own types).
function Stage3FadeBeams(b)
  for i = 0, b:GetChildCount() - 1 do
    local c = b:GetChild(i)
    if c and c.type == BULLET_NONAME then
      GetBulletLaser(c):FadeOut()
    end
  end
end

-- Shows faint lines where beams will lie, for `frames` frames.
function Stage3Warn(b, angles, anim, frames)
  for _, a in ipairs(angles) do
    CreateSpriteLaser(EFFECT, anim, "Stage3Warning.update", b.x, b.y, a, 0, 2, 400, { frames })
  end
end
