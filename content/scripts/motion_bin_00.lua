-- Texture and sound registry. The start-up loads texture ids 0..N-1 from
-- "img/" (names not found there are looked up at the pack's root) and sound
-- ids 0..M-1 from "snd/", so the ids run from 0 without gaps.

local textures = {
  [TEXTURE_CHARS1] = "chars1.png",       -- enemies and enemy bullets
  [TEXTURE_CHARS2] = "chars2.png",       -- items, side panel, gauges
  [TEXTURE_EXPLOSION] = "explosion.png", -- effects, lasers, bullet glows
  [TEXTURE_FONTA] = "fonta.png",         -- 6x8, bytes 32..90
  [TEXTURE_FONT6] = "font6.png",         -- 6x8 two-byte characters
  [TEXTURE_FONT8] = "font8.png",         -- 8x8 two-byte characters
  [TEXTURE_FONT4] = "font4.png",         -- 4x8, bytes 0..255
  [TEXTURE_BG] = "mapchip.png",          -- map chips (replaced per stage)
  [TEXTURE_BGOBJ] = "bgobj.png",         -- background objects (secret items)
  [TEXTURE_PLAYER] = "player.png",       -- player, shots, options, bombs
  [TEXTURE_FACE] = "face.png",           -- face window, faces, achievement icons
  [TEXTURE_BGFX] = "bgfx.png",           -- title art, stage background square
  [TEXTURE_ED] = "ed.png",               -- epilogue pictures
}

for id = TEXTURE_CHARS1, TEXTURE_ED do
  RegisterTextureSetting(id, TextureSetting(textures[id]))
end

local sounds = {
  [SOUND_SHOT] = "se_shot.wav",
  [SOUND_ITEM] = "se_item.wav",
  [SOUND_DEAD1] = "se_dead1.wav",
  [SOUND_CURSOR] = "se_cursor.wav",
  [SOUND_DAMAGE] = "se_damage.wav",
  [SOUND_DECIDE] = "se_decide.wav",
  [SOUND_BOMB] = "se_bomb.wav",
  [SOUND_OPTION] = "se_option.wav",
  [SOUND_EXTEND] = "se_extend.wav",
  [SOUND_BOMBRDY] = "se_bombready.wav",
  [SOUND_LSRNOISE] = "se_lasernoise.wav",   -- loops (bomb)
  [SOUND_LSRNOISE2] = "se_lasernoise2.wav", -- loops (option lasers)
  [SOUND_LSRNOISE3] = "se_lasernoise3.wav",
  [SOUND_HIT] = "se_hit.wav",
  [SOUND_MBELL1] = "se_bell.wav",
  [SOUND_EXPLODE1] = "se_explode.wav",
  [SOUND_ACV] = "se_unlock.wav",
}

for id = SOUND_SHOT, SOUND_ACV do
  RegisterSoundSetting(id, sounds[id])
end
