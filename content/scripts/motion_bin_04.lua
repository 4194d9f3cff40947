-- Scripts of the effect and item types registered in motion_bin_02.lua.
-- Rules for every pack script are in content/README.md.

-- Sparks: slow down and fade while the animation plays out.
EffectSpark = {
  update = function(b)
    while true do
      if coyield(0) then
        return 1
      end
      b.speed = b.speed * 0.93
      local c = b.color
      b.color = ColorF(c.r, c.g, c.b, c.a * 0.96)
    end
  end,
}

-- Vanish effects of erased bullets.
EffectVanish = {
  update = function(b)
    while true do
      if coyield(0) then
        return 1
      end
      b.speed = b.speed * 0.9
    end
  end,
}

-- What is left of a shot that hit: it drifts and fades for 8 frames.
EffectShotDead = {
  update = function(b)
    b.filter = true
    for i = 1, 8 do
      if coyield(0) then
        return 1
      end
      b.color = ColorF(1, 0.8, 0.8, 1 - i / 8)
      b.scale = 1 + i / 16
    end
    return Vanish(b)
  end,
}

-- The large flash of an explosion.
EffectBigFlash = {
  init = function(b)
    b.scale = 2
    b.filter = true
  end,
}

-- Bomb ready: a green ring that grows around the player.
EffectBombReady = {
  update = function(b)
    b.filter = true
    while true do
      if coyield(0) then
        return 1
      end
      b.scale = b.scale + 0.25
    end
  end,
}

-- Ratio pop-ups: the number of the ratio rises a little and fades, in the
-- colours of its ratio band.
EffectRatioText = {
  update = function(b)
    if b.speed == 0 then
      b.angle = 0
      b.speed = 0.4
    end
    for i = 1, 40 do
      if coyield(0) then
        return 1
      end
      local c = GetRatioTextColor(b.flag, b.frame)
      local fade = i > 25 and (40 - i) / 15 or 1
      b.color = ColorF(c.r, c.g, c.b, c.a * fade)
      b.speed = b.speed * 0.95
    end
    return Vanish(b)
  end,
}

-- Texts: flag 1 boss score, 3 extend, 4 secret bonus; flag 0 a caption of the
-- stage file (drawn twice as large; vars[2] its frames, when given).
EffectText = {
  update = function(b)
    local life = 90
    if b.flag == 3 then
      life = 150
    elseif b.flag == 0 then
      life = 180
      if type(b.vars) == "table" and type(b.vars[2]) == "number" and b.vars[2] > 0 then
        life = b.vars[2]
      end
    end
    for i = 1, life do
      if coyield(0) then
        return 1
      end
      local a = 1
      if i > life - 30 then
        a = (life - i) / 30
      end
      if b.flag == 0 and i < 20 then
        a = i / 20
      end
      if b.flag == 3 and math.floor(i / 4) % 2 == 1 then
        b.color = ColorF(1, 1, 0.3, a)
      else
        b.color = ColorF(1, 1, 1, a)
      end
    end
    return Vanish(b)
  end,
  render = function(b)
    DrawText(b.text, b.x, b.y, b.color, b.flag == 0 and 2 or 1, false)
  end,
}

-- Caption of a title-screen demonstration.
EffectDemoText = {
  render = function(b)
    if math.floor(b.frame / 40) % 2 == 0 then
      DrawText("DEMO PLAY", 74, 112, ColorF(1, 1, 1, 0.8), 2, false)
    end
  end,
}

-- Captions of the tutorial, one after another.
local tutorial = {
  { 60, "1 MINUTE TUTORIAL" },
  { 420, "やじるしキー: いどう" },
  { 900, "Z: ショット  (おしっぱなし)" },
  { 1500, "S: ていそくいどう" },
  { 2100, "A: オプションのモードきりかえ" },
  { 2700, "X: ボム  (おしつづけるとながくでる)" },
  { 3300, "アイテムをあつめると ボムゲージがたまる" },
  { 3900, "ボムでたまをけすと RATIOがあがる" },
  { 4500, "では、がんばって!" },
}

EffectTutorialText = {
  render = function(b)
    local line
    for _, t in ipairs(tutorial) do
      if b.frame >= t[1] then
        line = t
      end
    end
    if line then
      local age = b.frame - line[1]
      local a = math.min(age / 20, 1)
      DrawText(line[2], 12, 200, ColorF(1, 1, 0.8, a), 1, true)
    end
  end,
}

-- The circle around the player: shown while the slow button is held.
EffectPlayerCircle = {
  init = function(b)
    b.syncParentPos = SYNC_XY
    b.filter = true
  end,
  update = function(b)
    local a = 0
    while true do
      if coyield(0) then
        return 1
      end
      local target = 0
      local p = game.player
      if game.input:IsHold(6) and p and not p.isdying then
        target = 0.7
      end
      a = a + (target - a) * 0.25
      b.color = ColorF(0.4, 1, 0.5, a)
      b.scale = 0.8 + 0.05 * math.sin(b.frame / 6)
    end
  end,
}

-- Background fades over flag frames: the colour drawn over the map goes to
-- opaque (out) or clear (in).
local function FadeTo(b, target)
  local c = game.bgcolor
  local from = c.a
  local n = math.max(b.flag, 1)
  for i = 1, n do
    if coyield(0) then
      return 1
    end
    local now = game.bgcolor
    game.bgcolor = ColorF(now.r, now.g, now.b, from + (target - from) * i / n)
  end
  return Vanish(b)
end

EffectFadeOut = {
  update = function(b)
    return FadeTo(b, 1)
  end,
}

EffectFadeIn = {
  update = function(b)
    return FadeTo(b, 0)
  end,
}

-- Scroll changes over flag frames; the effect carries the target in its
-- speed or angle and stands still itself.
EffectScrollSpeed = {
  update = function(b)
    local to = b.speed
    b.speed = 0
    local from = game.scrollSpeed
    local n = math.max(b.flag, 1)
    for i = 1, n do
      game.scrollSpeed = from + (to - from) * i / n
      if coyield(0) then
        return 1
      end
    end
    return Vanish(b)
  end,
}

EffectScrollAngle = {
  update = function(b)
    local to = b.angle
    b.angle = 0
    local from = game.scrollAngle
    local n = math.max(b.flag, 1)
    for i = 1, n do
      game.scrollAngle = from + (to - from) * i / n
      if coyield(0) then
        return 1
      end
    end
    return Vanish(b)
  end,
}

-- Music fade: vars = { stream, frames, from, to } in percent of the music
-- volume setting.
EffectMusicFade = {
  update = function(b)
    if coyield(0) then
      return 1
    end
    local v = b.vars
    local stream = game:GetBGM(v[1])
    local n = math.max(v[2], 1)
    for i = 1, n do
      if stream then
        stream:SetVolume((v[3] + (v[4] - v[3]) * i / n) * game.volumeBGM / 100)
      end
      if coyield(0) then
        return 1
      end
    end
    return Vanish(b)
  end,
}

-- Rings of a bomb rise along the column while their animation plays.
EffectBombRing = {
  update = function(b)
    b.filter = true
    b.speed = 5
    while true do
      if coyield(0) then
        return 1
      end
      b.speed = b.speed + 0.3
    end
  end,
}

-- Lamps of the third stage slide down the wall with the scroll.
EffectLamp = {
  update = function(b)
    b.angle = 180
    b.speed = 0.6
    while true do
      if coyield(0) then
        return 1
      end
    end
  end,
}

EnemyLamp = {
  update = function(b)
    b.angle = 180
    b.speed = 0.6
    while true do
      if Wait(50) then
        return 1
      end
      if b.y > 0 and b.y < 200 then
        CreateBulletAim(ANIM_BULLET_Y2, b.x, b.y + 8, 1.6)
      end
    end
  end,
}

-- Point items dropped by enemies (plain actors): they pop out, then home on
-- the player, and fall when the player is hit. An item actor of this type
-- moves by itself, so its script ends at once.
ItemPoint = {
  update = function(b)
    local pooled = b.tr
    if coyield(0) or pooled then
      return 1
    end
    b.tr = true
    local pop = b.speed
    for _ = 1, 30 do
      b.speed = math.max(b.speed - pop / 30, 0)
      if coyield(0) then
        return 1
      end
    end
    b.speed = 0
    b.tr = false
    local homing = 3
    while true do
      local p = game.player
      if not p or p.isdying then
        break
      end
      local dx, dy = p.x - b.x, p.y - b.y
      local d = math.sqrt(dx * dx + dy * dy)
      if d <= homing then
        b.x, b.y = p.x, p.y
      else
        b.x = b.x + dx * homing / d
        b.y = b.y + dy * homing / d
      end
      homing = math.min(homing + 0.09375, 4.5)
      if coyield(0) then
        return 1
      end
    end
    b.angle = 180
    while true do
      b.speed = math.min(b.speed + 0.03, 3)
      if coyield(0) then
        return 1
      end
    end
  end,
}
