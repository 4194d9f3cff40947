-- Functions the program calls by name: Init, the key configuration, the
-- yield used by the sleep macro, and the counter-fire of the second loop.
-- The helpers that the actor scripts of every stage share are here too (a
-- stage that needs a variant passes an argument); those that read the MILD
-- setting are in motion_bin_04/mild.lua, kept out of this chunk, which the
-- demonstrations run.

-- Called once after the start-up.
function Init()
  ratiofxs, ratiofxs2, iciclecnt, flashfxs, s2bitcnt, kolven_appear = 0, 0, 0, 0, 0, 0
end

-- Key configuration over the globals that "key.cfg" sets (PadId, Button1..10,
-- KB1..10). Missing values hand back the keep values: a negative joystick
-- button and key code 0.
function GetPadId()
  return tonumber(PadId) or 0
end

function GetKeyConfig(i)
  return tonumber(_G["Button" .. i]) or -1
end

function GetKBConfig(i)
  return tonumber(_G["KB" .. i]) or 0
end

-- One frame's pause of an actor script: yields 0 and answers true once the
-- actor has died.
function coyield(v)
  return coroutine.yield(v)
end

-- Waits n frames; true when the actor died meanwhile.
function Wait(n)
  for _ = 1, n do
    if coyield(0) then
      return true
    end
  end
  return false
end

-- The angle from a point to the player (straight down without a player).
function AimFrom(x, y)
  local p = game.player
  if p then
    return Angle(x, y, p.x, p.y)
  end
  return 180
end

-- Yields until the actor dies; gives 1 for its update to return.
function Hold()
  while true do
    if coyield(0) then
      return 1
    end
  end
end

-- The number vars[i] of an actor, or `default` when it has no such number
-- (a stage line without that args column).
function Arg(b, i, default)
  local v = b.vars
  if type(v) == "table" and type(v[i]) == "number" then
    return v[i]
  end
  return default
end

-- Ends the actor from its own script: mark it dead and yield, so that its
-- script step runs the death and resumes the script with true.
function Vanish(b)
  b.isdead = true
  coyield(0)
  return 1
end

-- The patterns the stage scripts share.

-- Registers animation anim: `frames` frames of w by h from (x, y) of a
-- texture, `interval` frames each, looping; with a hit box of boxW by boxH
-- on its middle when boxW is given.
function Look(anim, texture, frames, interval, x, y, w, h, boxW, boxH)
  RegisterAnimationInfo(anim, texture, frames, interval, x, y, w, h, true)
  if boxW then
    SetCollisionRect(anim, 0, 0, boxW, boxH)
  end
end

-- Shows one frame of the actor's animation and keeps it there.
function ShowFrame(b, frame)
  b:StopAnimation()
  b.animFrame = frame
end

-- Whether the player is within r pixels of (x, y).
function Near(x, y, r)
  local p = game.player
  return p ~= nil and Distance(x, y, p.x, p.y) < r
end

-- n plain bullets from (x, y), `step` degrees apart around `centre`; none
-- when `clear` is given and the player is within `clear` pixels, where a
-- bullet could not be seen coming.
function Fan(anim, x, y, centre, n, step, speed, clear)
  if clear and Near(x, y, clear) then
    return
  end
  for k = 1, n do
    Create(BULLET, BULLET_NONAME, anim, x, y, centre + (k - (n + 1) / 2) * step, speed)
  end
end

-- n plain bullets from (x, y) evenly round a circle, the first at `turn`
-- degrees.
function Ring(anim, x, y, n, turn, speed)
  for k = 0, n - 1 do
    Create(BULLET, BULLET_NONAME, anim, x, y, turn + k * 360 / n, speed)
  end
end

-- Turns to `angle` and takes `speed` over 40 frames (from `from` when given,
-- else from its own speed), until the field's edge ends it; gives 1.
function Leave(b, angle, speed, from)
  b.angle = angle
  if from then
    b:SpeedChange(from, speed, 40)
  else
    b:SpeedChange(speed, 40)
  end
  return Hold()
end

-- The face window: the face and lines 0 and 1 (emptied when nil), and line
-- 2 when given.
function Talk(face, line0, line1, line2)
  local s = game.gameScene
  if s then
    s:SetFaceId(face)
    s:SetFaceStr(0, line0)
    s:SetFaceStr(1, line1 or "")
    if line2 then
      s:SetFaceStr(2, line2)
    end
  end
end

-- A script table whose update and updatex run one body, given the loop
-- (0 in the first, 1 in the second); `extra` is the table to fill, with its
-- other functions (a new one when nil).
function Looped(body, extra)
  local t = extra or {}
  t.update = function(b)
    return body(b, 0)
  end
  t.updatex = function(b)
    return body(b, 1)
  end
  return t
end

-- The actor's vars as a table (an empty one made when it has none): where a
-- boss keeps its state from phase to phase.
function Vars(b)
  if type(b.vars) ~= "table" then
    b.vars = {}
  end
  return b.vars
end

-- Comes down from above the field to y, untouchable on the way.
function Enter(b, y)
  b.tr = true
  b.noosdead = true
  b.angle = 180
  local frames = math.floor((y - b.y) / 1.5)
  b:SpeedChange(3, 0, frames)
  if Wait(frames) then
    return true
  end
  b.speed = 0
  b.tr = false
  return false
end

-- Drifts to x, y over n frames.
function MoveTo(b, x, y, n)
  b.angle = Angle(b.x, b.y, x, y)
  local d = Distance(b.x, b.y, x, y)
  b:SpeedChange(2 * d / n, 0, n)
end

-- A boss phase: runs `step(i)` once a frame for at most `frames` frames or
-- until the life falls to `floor`; true when the boss died meanwhile.
function Phase(b, frames, floor, step)
  for i = 1, frames do
    if b.life <= floor then
      return false
    end
    step(i)
    if coyield(0) then
      return true
    end
  end
  return false
end

-- A boss that outlasted its phases leaves the field upwards, then ends
-- itself, marked as fled in its vars; gives 1.
function Flee(b)
  Vars(b).fled = true
  b.tr = true
  b.angle = 0
  b:SpeedChange(0, 3, 40)
  if Wait(90) then
    return 1
  end
  return Vanish(b)
end

-- Chains the actor's update to the function `name` at the end of this one;
-- gives 1.
function NextPhase(b, name)
  b.nextupdate = name
  return 1
end

-- The script of a boss gauge's parts: they stay while their boss lives.
function BossGauge(b)
  while b.parent do
    if coyield(0) then
      return 1
    end
  end
  return Vanish(b)
end

-- Gives a boss its life gauge and the gauge's frame on the field's top
-- edge, children of the boss that go when it goes.
function ShowGauge(boss)
  for _, part in ipairs({ { BULLET_EFFECT_LIFEGAUGEFRAME, ANIM_LIFEGAUGEFRAME },
                          { BULLET_EFFECT_LIFEGAUGE, ANIM_LIFEGAUGE } }) do
    Create(EFFECT, part[1], part[2], "BossGauge", 38, 4, 0, 0)
    local g = _bullet()
    if g then
      boss:SetChild(g)
    end
  end
end

-- Draws a text with the bitmap font at a size, restoring the drawer's state.
function DrawText(text, x, y, color, size, proportional)
  local st = game.spriteText
  local oldPriority = st.priority
  st.priority = 18
  st.size = size
  if proportional then
    st:RenderP(text, x, y, color)
  else
    st:Render(text, x, y, color)
  end
  st.size = 1
  st.priority = oldPriority
end

-- Second loop: an enemy killed by the player leaves this shooter behind
-- (vars[1] is the killed enemy's item count). It answers with a short aimed
-- fan and goes.
function counterfire(b)
  if Wait(6) then
    return 1
  end
  local p = game.player
  if p and not p.isdying then
    local items = 0
    if type(b.vars) == "table" and type(b.vars[1]) == "number" then
      items = b.vars[1]
    end
    local n = 1 + math.min(math.floor(items), 2) * 2
    local aim = Angle(b.x, b.y, p.x, p.y)
    for k = 1, n do
      local a = aim + (k - (n + 1) / 2) * 10
      Create(BULLET, BULLET_NONAME, ANIM_BULLET_B1, b.x, b.y, a, 1.8)
    end
  end
  return Vanish(b)
end
