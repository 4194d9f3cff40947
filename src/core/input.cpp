/*
 * Keeps the game's input bindings and pushes them into the engine's controller. Constructing an
 * Input fills ControllerButtonIds and KeyNameTable and sets the default pad and key maps;
 * LoadConfig must then run with a controller to bind the fixed directions, re-apply both maps and
 * overwrite entries with the scripts' answers, each fetched by AskScript and checked by InRange.
 * The IsPush family reads a button's state from the controller each frame. SaveKeyConfig writes
 * the pad index and both maps back to "key.cfg" as Lua assignments, the form the scripts'
 * configuration reads.
 */
#include "core/input.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include "core/buttons.h"
#include "core/record_file_names.h"
#include "core/shift_jis.h"
#include "platform/files.h"
#include "script/script.h"

// Rebuilt by every Input construction; position i holds button i.
std::vector<int32_t> ControllerButtonIds;
// Each pointer points into the static strings of KeyNames, so it stays valid for the whole run.
const char* KeyNameTable[kKeyCodeCount];

namespace {

constexpr const char* kKeyConfigFile = "key.cfg";

// Buttons 0..9 take part in configuration; the direction buttons are bound apart from them.
constexpr int32_t kConfigurableButtons = 10;

// Key codes with a name; every other code is " ". The full-width names are
// single characters, two bytes each once in Shift-JIS.
constexpr std::pair<int32_t, const char*> kKeyNames[] = {
    {0, "DISABLE"}, {1, "ESC"},    {2, "1"},      {3, "2"},      {4, "3"},      {5, "4"},
    {6, "5"},       {7, "6"},      {8, "7"},      {9, "8"},      {10, "9"},     {11, "0"},
    {12, "-"},      {13, "EQ"},    {14, "BS"},    {15, "TAB"},   {16, "Q"},     {17, "W"},
    {18, "E"},      {19, "R"},     {20, "T"},     {21, "Y"},     {22, "U"},     {23, "I"},
    {24, "O"},      {25, "P"},     {26, "｛"},    {27, "｝"},    {28, "RET"},   {29, "LCTL"},
    {30, "A"},      {31, "S"},     {32, "D"},     {33, "F"},     {34, "G"},     {35, "H"},
    {36, "J"},      {37, "K"},     {38, "L"},     {39, "；"},    {40, "AP"},    {41, "GRV"},
    {42, "LSH"},    {43, "＼"},    {44, "Z"},     {45, "X"},     {46, "C"},     {47, "V"},
    {48, "B"},      {49, "N"},     {50, "M"},     {51, ","},     {52, "."},     {53, "/"},
    {54, "RSH"},    {55, "NUM*"},  {56, "LMNU"},  {57, "SPC"},   {58, "CAP"},   {59, "F1"},
    {60, "F2"},     {61, "F3"},    {62, "F4"},    {63, "F5"},    {64, "F6"},    {65, "F7"},
    {66, "F8"},     {67, "F9"},    {68, "F10"},   {69, "NLCK"},  {70, "SCRL"},  {71, "NUM7"},
    {72, "NUM8"},   {73, "NUM9"},  {74, "NUM-"},  {75, "NUM4"},  {76, "NUM5"},  {77, "NUM6"},
    {78, "NUM+"},   {79, "NUM1"},  {80, "NUM2"},  {81, "NUM3"},  {82, "NUM0"},  {83, "NUM."},
    {86, "OEM1"},   {87, "F11"},   {88, "F12"},   {112, "KANA"}, {115, "ABNT"}, {121, "CONV"},
    {123, "NCNV"},  {125, "￥"},   {126, "ABNT"}, {141, "NUM="}, {144, "＾"},   {145, "＠"},
    {146, ":"},     {156, "NUMR"}, {157, "RCTL"}, {179, "NUM,"}, {181, "NUM/"}, {183, "SRQ"},
    {184, "RMNU"},  {197, "PAUS"}, {199, "HOME"}, {200, "UP"},   {201, "PGUP"}, {203, "LEFT"},
    {205, "RIGHT"}, {207, "END"},  {208, "DOWN"}, {209, "PGDN"}, {210, "INS"},  {211, "DEL"},
    {219, "LWIN"},  {220, "RWIN"}, {221, "MENU"},
};

// The names in Shift-JIS, converted once; KeyNameTable points into these.
const std::array<std::string, kKeyCodeCount>& KeyNames() {
  // A function-local static is built once on first call; later Input constructions reuse the same
  // strings, so pointers taken earlier stay valid.
  static const std::array<std::string, kKeyCodeCount> names = [] {
    std::array<std::string, kKeyCodeCount> n;
    // Codes absent from kKeyNames keep " ".
    n.fill(" ");
    // Every code in kKeyNames is below 255, so each indexes the array directly.
    for (const auto& [code, name] : kKeyNames) n[static_cast<size_t>(code)] = ToShiftJis(name);
    return n;
  }();
  return names;
}

// Upper bound for pad answers in InRange; an answer of 32 or more is reported and ignored.
constexpr int32_t kPadButtonCount = 32;  // joystick buttons 0..31

// One answer of the scripts' key-configuration functions, as an integer by the
// script host's conversion; empty when the call failed (the script host has
// written its report) or the answer is no number (one line on standard
// output).
template <class... A>
std::optional<int32_t> AskScript(const char* name, A... args) {
  try {
    // script::Error means the host has already reported the failure; script::CastFailed means the
    // function answered something that is not a number, and only that case prints here.
    return script::Script::Instance().CallGlobalInt(name, args...);
  } catch (const script::Error&) {
  } catch (const script::CastFailed&) {
    std::string call = std::string(name) + "(";
    ((call += std::to_string(args)), ...);
    std::printf("key configuration: %s) answered no number, ignored\n", call.c_str());
    std::fflush(stdout);
  }
  return std::nullopt;
}

// The value of `answer` when it lies in 0..`count` - 1; otherwise empty, with
// one line on standard output (the keep value `keep` is no fault).
std::optional<int32_t> InRange(std::optional<int32_t> answer, int32_t keep, int32_t count,
                               const char* what, const char* name, size_t index) {
  // No answer, or the keep value itself, returns empty silently.
  if (!answer || *answer == keep) return std::nullopt;
  if (*answer >= 0 && *answer < count) return answer;
  // When keep is negative (the pad case, -1), every negative answer also keeps silently: -5 keeps,
  // 40 is reported. With keep 0 (keys), -3 is reported as not a key code 0..254. INT32_MIN is
  // never taken as keep; it is reported as no 32-bit integer.
  if (*answer < 0 && *answer != INT32_MIN && keep < 0) return std::nullopt;
  std::printf("key configuration: %s(%zu) answered %s, not a %s 0..%d, ignored\n", name, index,
              *answer == INT32_MIN ? "no 32-bit integer" : std::to_string(*answer).c_str(), what,
              count - 1);
  std::fflush(stdout);
  return std::nullopt;
}

}  // namespace

const char* KeyName(int32_t code) {
  // The bounds check keeps any code outside 0..254 from indexing the table.
  return code >= 0 && code < kKeyCodeCount ? KeyNameTable[code] : " ";
}

// Default maps: buttons 3, 4 and 5 share pad buttons 0, 1, 2 and keys Z, X with buttons 0 and 1,
// so one press can both decide and play.
Input::Input(Selene::IController* device)
    : padBindings{{0, 0}, {1, 1}, {2, 2}, {3, 0}, {4, 1}, {5, 2}, {6, 3}, {7, 4}, {8, 5}, {9, 6}},
      keyBindings{{0, Selene::KEY_Z}, {1, Selene::KEY_X}, {2, Selene::KEY_C}, {3, Selene::KEY_Z},
                  {4, Selene::KEY_X}, {5, Selene::KEY_A}, {6, Selene::KEY_S}, {7, Selene::KEY_D},
                  {8, Selene::KEY_Q}, {9, Selene::KEY_W}},
      controller(device) {
  // Cleared first so that a second construction does not append a second set of ids.
  ControllerButtonIds.clear();
  for (int32_t b = 0; b < kConfigurableButtons; ++b) ControllerButtonIds.push_back(b);
  const std::array<std::string, kKeyCodeCount>& names = KeyNames();
  for (size_t code = 0; code < names.size(); ++code) KeyNameTable[code] = names[code].c_str();
}

Selene::eInputState Input::State(int32_t button) const {
  // With a null controller every button reads free, so the Is* queries work before LoadConfig.
  return controller != nullptr ? controller->GetState(button) : Selene::BUTTON_STATE_FREE;
}

bool Input::IsPush(int32_t button) { return State(button) == Selene::BUTTON_STATE_PUSH; }
bool Input::IsPull(int32_t button) { return State(button) == Selene::BUTTON_STATE_PULL; }
bool Input::IsHold(int32_t button) { return State(button) == Selene::BUTTON_STATE_HOLD; }
bool Input::IsFree(int32_t button) { return State(button) == Selene::BUTTON_STATE_FREE; }

void Input::LoadConfig(Selene::IController* device, int32_t joystickCount) {
  controller = device;
  if (controller == nullptr) return;
  // The four directions are bound to both arrow keys and stick on every load, independent of the
  // maps and the scripts.
  controller->BindKey(kButtonUp, Selene::KEY_UP);
  controller->BindKey(kButtonDown, Selene::KEY_DOWN);
  controller->BindKey(kButtonLeft, Selene::KEY_LEFT);
  controller->BindKey(kButtonRight, Selene::KEY_RIGHT);
  controller->BindPad(kButtonUp, Selene::PAD_STICK_UP);
  controller->BindPad(kButtonDown, Selene::PAD_STICK_DOWN);
  controller->BindPad(kButtonLeft, Selene::PAD_STICK_LEFT);
  controller->BindPad(kButtonRight, Selene::PAD_STICK_RIGHT);
  for (const auto& [button, pad] : padBindings) {
    // Each stored pair is unbound and bound again, so the controller holds exactly the maps'
    // current pairs before the scripts are asked.
    controller->UnbindPad(button, pad);
    controller->BindPad(button, pad);
  }
  for (const auto& [button, key] : keyBindings) {
    controller->UnbindKey(button, key);
    controller->BindKey(button, key);
  }

  // A failed or non-numeric answer gives pad 0.
  padId = AskScript("GetPadId").value_or(0);
  // An out-of-range index, including any index when joystickCount is 0, falls back to pad 0.
  if (padId < 0 || padId >= joystickCount) padId = 0;

  for (size_t i = 0; i < ControllerButtonIds.size(); ++i) {
    const int32_t button = ControllerButtonIds[i];
    const char* name = "GetKeyConfig";
    // Script indices run 1..10 for buttons 0..9; keep value -1, accepted range 0..31.
    const std::optional<int32_t> pad = InRange(AskScript(name, static_cast<int32_t>(i + 1)), -1,
                                               kPadButtonCount, "pad button", name, i + 1);
    if (!pad) continue;
    // The previous pad button is unbound while the map still holds it; once overwritten its value
    // is gone.
    controller->UnbindPad(button, padBindings[button]);
    padBindings[button] = *pad;
    controller->BindPad(button, *pad);
  }
  for (size_t i = 0; i < ControllerButtonIds.size(); ++i) {
    const int32_t button = ControllerButtonIds[i];
    const char* name = "GetKBConfig";
    // Keep value 0 is the "DISABLE" code, so a key answer of 0 never rebinds; accepted range
    // 0..254.
    const std::optional<int32_t> key = InRange(AskScript(name, static_cast<int32_t>(i + 1)), 0,
                                               kKeyCodeCount, "key code", name, i + 1);
    if (!key) continue;
    controller->UnbindKey(button, keyBindings[button]);
    keyBindings[button] = *key;
    controller->BindKey(button, *key);
  }
}

void Input::SaveKeyConfig(bool& refusedAtStart) {
  // Produces lines such as "PadId = 0", then "Button1 = 0" through "Button10", then "KB1" through
  // "KB10", in button order.
  std::string text = "PadId = " + std::to_string(padId) + "\n";
  for (size_t i = 0; i < ControllerButtonIds.size(); ++i) {
    text += "Button" + std::to_string(i + 1) + " = " +
            std::to_string(padBindings[ControllerButtonIds[i]]) + "\n";
  }
  for (size_t i = 0; i < ControllerButtonIds.size(); ++i) {
    text += "KB" + std::to_string(i + 1) + " = " +
            std::to_string(keyBindings[ControllerButtonIds[i]]) + "\n";
  }
  if (refusedAtStart) {
    // When the refused file cannot be set aside, nothing is written and the flag stays set, so the
    // next save tries again.
    if (!SetAsideRefusedFile(kKeyConfigFile)) return;
    refusedAtStart = false;
  }
  // The result is not checked here; failure leaves the bindings in memory unchanged.
  platform::WriteFileAtomically(kKeyConfigFile, text);
}
