-- Bullet settings: life, score, point items, small-item divisor, ground flag
-- and the name of the script table (motion_bin_04.lua) of every actor type
-- the program spawns or tests by itself. Stage enemies come with the stages.

local function Setting(type, life, score, item, sitem, land, name)
  RegisterBulletSetting(type, BulletSetting(life, score, item, sitem, land, name))
end

-- Plain enemy bullets and the counter-fire shooter (its update function is
-- "counterfire", started by name).
Setting(BULLET_NONAME, 0, 0, 0, 1, false, "")
Setting(BULLET_ENEMY_FLAG, 0, 0, 0, 1, false, "")

-- Lamps of the third stage: a wall lamp that shoots back, and its harmless
-- twin. Both ride the scroll.
Setting(BULLET_ENEMY_LAMP1, 900, 3000, 2, 30, true, "EnemyLamp")
Setting(BULLET_EFFECT_LAMP, 0, 0, 0, 1, true, "EffectLamp")

-- Items. Point items from PutItems are plain actors and move by their
-- script; the other item types are item actors that move by themselves.
-- A life of 1 makes the player's touch collect them.
Setting(BULLET_ITEM_POINT, 1, 500, 0, 1, false, "ItemPoint")
Setting(BULLET_ITEM_POINT_S, 1, 0, 0, 1, false, "")
Setting(BULLET_ITEM_OPTION, 1, 1000, 0, 1, false, "")
Setting(BULLET_ITEM_BG, 1, 2000, 0, 1, false, "")
Setting(BULLET_ITEM_EXTEND, 1, 0, 0, 1, false, "")

-- Effects.
Setting(BULLET_EFFECT_FLASH, 0, 0, 0, 1, false, "")
Setting(BULLET_EFFECT_FLASH2, 0, 0, 0, 1, false, "EffectSpark")
Setting(BULLET_EFFECT_FLASH3, 0, 0, 0, 1, false, "EffectSpark")
Setting(BULLET_EFFECT_FLASHS, 0, 0, 0, 1, false, "EffectSpark")
Setting(BULLET_EFFECT_FLASHS2, 0, 0, 0, 1, false, "EffectSpark")
Setting(BULLET_EFFECT_FLASH4, 0, 0, 0, 1, false, "EffectSpark")
Setting(BULLET_EFFECT_DEAD, 0, 0, 0, 1, false, "EffectSpark")
Setting(BULLET_EFFECT_DEADB, 0, 0, 0, 1, false, "EffectVanish")
Setting(BULLET_EFFECT_SHOTDEAD, 0, 0, 0, 1, false, "EffectShotDead")
Setting(BULLET_EFFECT_FIREP2, 0, 0, 0, 1, false, "EffectBigFlash")
Setting(BULLET_EFFECT_BOMBREADY, 0, 0, 0, 1, false, "EffectBombReady")
Setting(BULLET_EFFECT_PLAYERRATIOTEXT, 0, 0, 0, 1, false, "EffectRatioText")
Setting(BULLET_EFFECT_RATIOTEXT, 0, 0, 0, 1, false, "EffectRatioText")
Setting(BULLET_EFFECT_TEXT, 0, 0, 0, 1, false, "EffectText")
Setting(BULLET_EFFECT_DEMOTEXT, 0, 0, 0, 1, false, "EffectDemoText")
Setting(BULLET_EFFECT_TUTORIALTEXT, 0, 0, 0, 1, false, "EffectTutorialText")
Setting(BULLET_EFFECT_LIFE, 0, 0, 0, 1, false, "")
Setting(BULLET_EFFECT_BOMBGAUGEFRAME, 0, 0, 0, 1, false, "")
Setting(BULLET_EFFECT_BOMBGAUGE, 0, 0, 0, 1, false, "")
Setting(BULLET_EFFECT_CIRCLE2, 0, 0, 0, 1, false, "EffectPlayerCircle")
Setting(BULLET_EFFECT_BGFADEOUT, 0, 0, 0, 1, false, "EffectFadeOut")
Setting(BULLET_EFFECT_BGFADEIN, 0, 0, 0, 1, false, "EffectFadeIn")
Setting(BULLET_EFFECT_SCROLLSPEED, 0, 0, 0, 1, false, "EffectScrollSpeed")
Setting(BULLET_EFFECT_SCROLLANGLE, 0, 0, 0, 1, false, "EffectScrollAngle")
Setting(BULLET_EFFECT_BGMFADE, 0, 0, 0, 1, false, "EffectMusicFade")
Setting(BULLET_BOMB_RING, 0, 0, 0, 1, false, "EffectBombRing")

-- The player's side: options, shots, option lasers and bombs. A bomb's life
-- is the damage it deals each frame.
Setting(4097, 0, 0, 0, 1, false, "")
Setting(BULLET_SHOT_TEST, 0, 0, 0, 1, false, "")
Setting(BULLET_SHOT_LASER, 0, 0, 0, 1, false, "")
Setting(BULLET_BOMB, 40, 0, 0, 1, false, "")
Setting(BULLET_BOMB2, 30, 0, 0, 1, false, "")
