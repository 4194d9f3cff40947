-- Bullet settings: life, score, point items, the name of the script table
-- (motion_bin_04.lua), small-item divisor and ground flag of every actor
-- type the program spawns or tests by itself. Stage enemies come with the
-- stages, which register theirs with this chunk's Setting too.

-- Registers a bullet type's setting: life, score, point items and script
-- table; the small-item divisor (1 when nil), the ground flag (false when
-- nil) and the name on the boss gauge (when given).
function Setting(type, life, score, items, name, sitem, land, dispname)
  local s
  if dispname then
    s = BulletSetting(life, score, items, sitem or 1, land or false, name, dispname)
  else
    s = BulletSetting(life, score, items, sitem or 1, land or false, name)
  end
  RegisterBulletSetting(type, s)
end

-- Plain enemy bullets and the counter-fire shooter (its update function is
-- "counterfire", started by name).
Setting(BULLET_NONAME, 0, 0, 0, "")
Setting(BULLET_ENEMY_FLAG, 0, 0, 0, "")

-- Lamps of the third stage: a wall lamp that shoots back, and its harmless
-- twin. Both ride the scroll.
Setting(BULLET_ENEMY_LAMP1, 900, 3000, 2, "EnemyLamp", 30, true)
Setting(BULLET_EFFECT_LAMP, 0, 0, 0, "EffectLamp", 1, true)

-- Items. Point items from PutItems are plain actors and move by their
-- script; the other item types are item actors that move by themselves.
-- A life of 1 makes the player's touch collect them.
Setting(BULLET_ITEM_POINT, 1, 500, 0, "ItemPoint")
Setting(BULLET_ITEM_POINT_S, 1, 0, 0, "")
Setting(BULLET_ITEM_OPTION, 1, 1000, 0, "")
Setting(BULLET_ITEM_BG, 1, 2000, 0, "")
Setting(BULLET_ITEM_EXTEND, 1, 0, 0, "")

-- Effects.
Setting(BULLET_EFFECT_FLASH, 0, 0, 0, "")
Setting(BULLET_EFFECT_FLASH2, 0, 0, 0, "EffectSpark")
Setting(BULLET_EFFECT_FLASH3, 0, 0, 0, "EffectSpark")
Setting(BULLET_EFFECT_FLASHS, 0, 0, 0, "EffectSpark")
Setting(BULLET_EFFECT_FLASHS2, 0, 0, 0, "EffectSpark")
Setting(BULLET_EFFECT_FLASH4, 0, 0, 0, "EffectSpark")
Setting(BULLET_EFFECT_DEAD, 0, 0, 0, "EffectSpark")
Setting(BULLET_EFFECT_DEADB, 0, 0, 0, "EffectVanish")
Setting(BULLET_EFFECT_SHOTDEAD, 0, 0, 0, "EffectShotDead")
Setting(BULLET_EFFECT_FIREP2, 0, 0, 0, "EffectBigFlash")
Setting(BULLET_EFFECT_BOMBREADY, 0, 0, 0, "EffectBombReady")
Setting(BULLET_EFFECT_PLAYERRATIOTEXT, 0, 0, 0, "EffectRatioText")
Setting(BULLET_EFFECT_RATIOTEXT, 0, 0, 0, "EffectRatioText")
Setting(BULLET_EFFECT_TEXT, 0, 0, 0, "EffectText")
Setting(BULLET_EFFECT_DEMOTEXT, 0, 0, 0, "EffectDemoText")
Setting(BULLET_EFFECT_TUTORIALTEXT, 0, 0, 0, "EffectTutorialText")
Setting(BULLET_EFFECT_LIFE, 0, 0, 0, "")
Setting(BULLET_EFFECT_BOMBGAUGEFRAME, 0, 0, 0, "")
Setting(BULLET_EFFECT_BOMBGAUGE, 0, 0, 0, "")
Setting(BULLET_EFFECT_CIRCLE2, 0, 0, 0, "EffectPlayerCircle")
Setting(BULLET_EFFECT_BGFADEOUT, 0, 0, 0, "EffectFadeOut")
Setting(BULLET_EFFECT_BGFADEIN, 0, 0, 0, "EffectFadeIn")
Setting(BULLET_EFFECT_SCROLLSPEED, 0, 0, 0, "EffectScrollSpeed")
Setting(BULLET_EFFECT_SCROLLANGLE, 0, 0, 0, "EffectScrollAngle")
Setting(BULLET_EFFECT_BGMFADE, 0, 0, 0, "EffectMusicFade")
Setting(BULLET_BOMB_RING, 0, 0, 0, "EffectBombRing")

-- The player's side: options, shots, option lasers and bombs. A bomb's life
-- is the damage it deals each frame.
Setting(4097, 0, 0, 0, "")
Setting(BULLET_SHOT_TEST, 0, 0, 0, "")
Setting(BULLET_SHOT_LASER, 0, 0, 0, "")
Setting(BULLET_BOMB, 40, 0, 0, "")
Setting(BULLET_BOMB2, 30, 0, 0, "")
