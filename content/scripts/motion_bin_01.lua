-- Animation registry: where each animation's frames lie in its texture, how
-- it plays, and its hit boxes (centre offset and full size). Frames lie side
-- by side to the right of the first. Every animation the program applies by
-- itself is here; ANIM_NONE (-1) is never registered.

local function Anim(id, texture, frames, interval, x, y, w, h, loop, boxes)
  RegisterAnimationInfo(id, texture, frames, interval, x, y, w, h, loop)
  if boxes then
    for _, r in ipairs(boxes) do
      SetCollisionRect(id, r[1], r[2], r[3], r[4])
    end
  end
end

-- Enemy bullets (texture 0): one row per colour block, 36 pixels apart.
-- Shape offsets: 1 +0, 2 +1, 3 +2, L +3, LL +4, A0 +5, short laser +6,
-- K0 +7, S0 +10.
local blocks = { 576, 640, 704, 768, 832 } -- Y R B P G
local shapes = {
  -- offset, x, w, h, hit box w, h
  { 0, 0, 8, 8, 4, 4 },
  { 1, 10, 12, 12, 6, 6 },
  { 2, 24, 12, 12, 6, 6 },
  { 3, 38, 16, 16, 10, 10 },
  { 4, 56, 32, 32, 22, 22 },
  { 5, 90, 10, 14, 4, 4 },
  { 6, 102, 8, 16, 4, 10 },
  { 7, 112, 8, 16, 4, 6 },
  { 10, 122, 6, 6, 3, 3 },
}
for c, block in ipairs(blocks) do
  local y = 320 + 36 * (c - 1)
  for _, s in ipairs(shapes) do
    Anim(block + s[1], TEXTURE_CHARS1, 1, 1, s[2], y, s[3], s[4], true, { { 0, 0, s[5], s[6] } })
  end
end
Anim(ANIM_BULLET_ICICLE, TEXTURE_CHARS1, 1, 1, 140, 320, 8, 28, true, { { 0, 0, 4, 20 } })
Anim(ANIM_BULLET_CUBE, TEXTURE_CHARS1, 1, 1, 150, 320, 12, 12, true, { { 0, 0, 8, 8 } })
Anim(ANIM_BULLET_MAG, TEXTURE_CHARS1, 1, 1, 164, 320, 16, 16, true, { { 0, 0, 10, 10 } })

-- Glows under the bullets of shapes 1, 2, 3, L, LL, A0 (always drawn from
-- texture 2).
Anim(ANIM_BULLET_1_A, TEXTURE_EXPLOSION, 1, 1, 0, 48, 12, 12, true)
Anim(ANIM_BULLET_2_A, TEXTURE_EXPLOSION, 1, 1, 12, 48, 16, 16, true)
Anim(ANIM_BULLET_3_A, TEXTURE_EXPLOSION, 1, 1, 28, 48, 16, 16, true)
Anim(ANIM_BULLET_L_A, TEXTURE_EXPLOSION, 1, 1, 44, 48, 24, 24, true)
Anim(ANIM_BULLET_LL_A, TEXTURE_EXPLOSION, 1, 1, 68, 48, 44, 44, true)
Anim(ANIM_BULLET_A0_A, TEXTURE_EXPLOSION, 1, 1, 112, 48, 14, 20, true)

-- Items (texture 1). The result screen draws 61 and 62 from texture 1.
Anim(ANIM_ITEM_POINT, TEXTURE_CHARS2, 4, 6, 0, 0, 12, 12, true, { { 0, 0, 10, 10 } })
Anim(ANIM_ITEM_POINT_S, TEXTURE_CHARS2, 1, 1, 0, 16, 8, 8, true, { { 0, 0, 8, 8 } })
Anim(ANIM_ITEM_POINT_S2, TEXTURE_CHARS2, 1, 1, 16, 16, 8, 8, true, { { 0, 0, 8, 8 } })
Anim(ANIM_ITEM_OPTION, TEXTURE_CHARS2, 1, 1, 0, 28, 16, 16, true, { { 0, 0, 12, 12 } })
Anim(ANIM_ITEM_EXTEND, TEXTURE_CHARS2, 1, 1, 20, 28, 16, 16, true, { { 0, 0, 12, 12 } })

-- Side panel (texture 1): life icon, bomb gauge frames and bar, boss gauge.
Anim(ANIM_EFFECT_LIFE, TEXTURE_CHARS2, 1, 1, 0, 48, 10, 10, true)
Anim(ANIM_BOMBGAUGEFRAME0, TEXTURE_CHARS2, 1, 1, 0, 64, 44, 12, true)
Anim(ANIM_BOMBGAUGEFRAME1, TEXTURE_CHARS2, 1, 1, 0, 80, 44, 12, true)
Anim(ANIM_BOMBGAUGEFRAME2, TEXTURE_CHARS2, 1, 1, 0, 96, 44, 12, true)
Anim(ANIM_BOMBGAUGE, TEXTURE_CHARS2, 1, 1, 48, 64, 41, 10, true)
Anim(ANIM_LIFEGAUGEFRAME, TEXTURE_CHARS2, 1, 1, 0, 112, 72, 8, true)
Anim(ANIM_LIFEGAUGE, TEXTURE_CHARS2, 1, 1, 0, 124, 67, 4, true)

-- Effects (texture 2). Effects whose animation does not loop end with it.
Anim(ANIM_EFFECT_EXPLOSION, TEXTURE_EXPLOSION, 6, 3, 0, 96, 32, 32, false)
Anim(ANIM_EFFECT_HIT, TEXTURE_EXPLOSION, 4, 3, 0, 128, 16, 16, false)
Anim(ANIM_EFFECT_FLASH, TEXTURE_EXPLOSION, 5, 2, 64, 128, 32, 32, false)
Anim(ANIM_EFFECT_FLASH2, TEXTURE_EXPLOSION, 6, 3, 0, 160, 24, 24, false)
Anim(ANIM_EFFECT_FLASH3, TEXTURE_EXPLOSION, 4, 3, 144, 160, 8, 8, false)
Anim(ANIM_EFFECT_FLASH4, TEXTURE_EXPLOSION, 4, 3, 176, 160, 6, 6, false)
Anim(ANIM_EFFECT_FLASHS, TEXTURE_EXPLOSION, 4, 3, 200, 160, 8, 8, false)
Anim(ANIM_EFFECT_FLASHS2, TEXTURE_EXPLOSION, 4, 3, 144, 170, 8, 8, false)
Anim(ANIM_EFFECT_SPEED_B, TEXTURE_EXPLOSION, 2, 4, 0, 184, 16, 16, true)
Anim(ANIM_EFFECT_SPEED_R, TEXTURE_EXPLOSION, 2, 4, 32, 184, 16, 16, true)
Anim(ANIM_EFFECT_BOMB, TEXTURE_EXPLOSION, 2, 4, 64, 184, 16, 16, true)
Anim(ANIM_EFFECT_TEXT, TEXTURE_EXPLOSION, 1, 1, 96, 184, 1, 1, true)
Anim(ANIM_EFFECT_DEMOTEXT, TEXTURE_EXPLOSION, 1, 1, 98, 184, 1, 1, true)
Anim(ANIM_EFFECT_CIRCLE, TEXTURE_EXPLOSION, 1, 1, 100, 184, 32, 32, true)
Anim(ANIM_EFFECT_DEAD, TEXTURE_EXPLOSION, 4, 4, 132, 184, 16, 16, false)
-- Vanish effects by bullet colour; frame 0 of the white one is the snow flake.
Anim(ANIM_EFFECT_DEADBY, TEXTURE_EXPLOSION, 4, 4, 0, 216, 16, 16, false)
Anim(ANIM_EFFECT_DEADBR, TEXTURE_EXPLOSION, 4, 4, 64, 216, 16, 16, false)
Anim(ANIM_EFFECT_DEADBB, TEXTURE_EXPLOSION, 4, 4, 128, 216, 16, 16, false)
Anim(ANIM_EFFECT_DEADBP, TEXTURE_EXPLOSION, 4, 4, 192, 216, 16, 16, false)
Anim(ANIM_EFFECT_DEADBG, TEXTURE_EXPLOSION, 4, 4, 0, 232, 16, 16, false)
Anim(ANIM_EFFECT_DEADBW, TEXTURE_EXPLOSION, 4, 4, 64, 232, 16, 16, false)
Anim(ANIM_EFFECT_FIREP, TEXTURE_EXPLOSION, 2, 4, 128, 232, 16, 16, true)
Anim(ANIM_EFFECT_ARROW, TEXTURE_EXPLOSION, 1, 1, 160, 232, 16, 16, true)
-- Lamps of the third stage: effects and enemies (hit boxes for the latter).
Anim(ANIM_EFFECT_LAMPL, TEXTURE_EXPLOSION, 2, 8, 0, 256, 24, 32, true, { { 0, 0, 16, 24 } })
Anim(ANIM_EFFECT_LAMPR, TEXTURE_EXPLOSION, 2, 8, 48, 256, 24, 32, true, { { 0, 0, 16, 24 } })
Anim(ANIM_EFFECT_LAMPLIGHT, TEXTURE_EXPLOSION, 1, 1, 96, 256, 48, 48, true)

-- Player side (texture 9). Type B's shots lie 48 pixels lower and its bomb
-- layers 64 pixels lower; the program moves there itself.
Anim(ANIM_EFFECT_SELDEMO1, TEXTURE_PLAYER, 2, 3, 320, 0, 80, 96, true)
Anim(ANIM_EFFECT_SELDEMO2, TEXTURE_PLAYER, 2, 3, 320, 96, 80, 96, true)
local shots = { ANIM_SHOT_TEST, ANIM_SHOT_TEST2, ANIM_SHOT_TEST3, ANIM_SHOT_TEST4, ANIM_SHOT_TEST5, ANIM_SHOT_TEST6 }
for k, id in ipairs(shots) do
  Anim(id, TEXTURE_PLAYER, 1, 1, 12 * (k - 1), 88, 10, 16, true, { { 0, 0, 8, 14 } })
end
-- The player's own hit box: a small core 2 pixels below the sprite centre.
Anim(ANIM_PLAYER, TEXTURE_PLAYER, 1, 1, 24, 0, 24, 28, true, { { 0, 2, 3, 3 } })
Anim(ANIM_OPTION, TEXTURE_PLAYER, 4, 4, 0, 184, 12, 12, true)
Anim(ANIM_BOMB, TEXTURE_PLAYER, 1, 1, 64, 184, 1, 1, true)
Anim(ANIM_BOMB_BOTTOM, TEXTURE_PLAYER, 2, 2, 0, 200, 80, 32, true)
Anim(ANIM_BOMB_MIDDLE, TEXTURE_PLAYER, 2, 2, 160, 200, 80, 32, true)
Anim(ANIM_BOMB_RING, TEXTURE_PLAYER, 6, 4, 0, 336, 64, 20, false)
Anim(ANIM_BOMB_RING2, TEXTURE_PLAYER, 6, 4, 0, 360, 64, 20, false)

-- Background objects (texture 8), placed by the maps' spawn layer with
-- animation 4096 + cell value: 0 crystal, 1 coin, 2 flower, 16 book (B),
-- 32 dango, 48 mega point. 16 and above count as secret items.
local objects = { [0] = { 0, 0 }, [1] = { 16, 0 }, [2] = { 32, 0 }, [16] = { 0, 16 }, [32] = { 0, 32 }, [48] = { 0, 48 } }
for _, v in ipairs({ 0, 1, 2, 16, 32, 48 }) do
  local o = objects[v]
  Anim(4096 + v, TEXTURE_BGOBJ, 1, 1, o[1], o[2], 16, 16, true, { { 0, 0, 12, 12 } })
end
