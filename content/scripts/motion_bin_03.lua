-- Functions the program calls by name: Init, the key configuration, the
-- yield used by the sleep macro, and the counter-fire of the second loop.
-- Shared helpers for the actor scripts are here too.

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
