// The sound effects: short, soft synthesised sounds. The two laser noises
// (ids 10 and 11) are built from harmonics of 60 Hz and noise with a period of
// 735 samples (one frame at 60 frames a second), so both their loop and a
// restart at a frame boundary join without a seam.
#include <cmath>
#include <functional>

#include "audio.h"
#include "image.h"

namespace packgen {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kFrameSamples = kSampleRate / 60.0;  // 735

using Voice = std::function<double(double t, double u)>;  // time, fraction 0..1

// Samples v over the given seconds, passing u = i/n, which runs from 0 to just under 1, and
// soft-clips each sample with tanh after applying gain.
std::vector<float> Render(double seconds, const Voice& v, double gain) {
  const int n = static_cast<int>(seconds * kSampleRate);
  std::vector<float> out(n);
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    out[i] = static_cast<float>(std::tanh(v(t, static_cast<double>(i) / n) * gain));
  }
  // 2 ms fade in and out against clicks.
  const int f = kSampleRate / 500;
  // Both ends are scaled by i/f, so the first and last samples are 0; i < n keeps a sound shorter
  // than the fade inside the buffer.
  for (int i = 0; i < f && i < n; ++i) {
    out[i] *= static_cast<float>(i) / f;
    out[n - 1 - i] *= static_cast<float>(i) / f;
  }
  return out;
}

// Triangle wave with period 1 in phase, going from 1 at whole phases down to -1 at halves.
double Tri(double phase) {
  const double p = phase - std::floor(phase);
  return 4 * std::fabs(p - 0.5) - 1;
}

// Deterministic noise sampled at integer positions, smoothed by linear
// interpolation with `step` samples between points.
struct Noise {
  explicit Noise(uint32_t seed, int period) : values(period) {
    Rng rng(seed);
    for (double& v : values) v = rng.Unit() * 2 - 1;
  }
  // Positions wrap every values.size() points, so the noise is periodic over that many points.
  double At(double pos) const {
    const int n = static_cast<int>(values.size());
    const double f = std::floor(pos);
    const int i = static_cast<int>(static_cast<int64_t>(f) % n);
    const double w = pos - f;
    return values[i] * (1 - w) + values[(i + 1) % n] * w;
  }
  std::vector<double> values;
};

double Decay(double t, double rate) { return std::exp(-t * rate); }

// The sine's phase (1400 - 6000t)t gives an instantaneous frequency of 1400 - 12000t, falling from
// 1400 Hz to 800 Hz over the 50 ms, and (1 - u) squared fades it out.
std::vector<float> Shot() {
  Noise nz(1, 4096);
  return Render(
      0.05,
      [&](double t, double u) {
        return (0.5 * std::sin(2 * kPi * (1400 - 6000 * t) * t) + 0.3 * nz.At(t * 8000)) * (1 - u) *
               (1 - u);
      },
      0.35);
}

// Two steady tones, the higher one from 35 ms on, fading out linearly.
std::vector<float> Item() {
  return Render(
      0.09,
      [](double t, double u) {
        const double f = t < 0.035 ? 1568 : 2093;
        return std::sin(2 * kPi * f * t) * (1 - u);
      },
      0.3);
}

std::vector<float> Dead1() {
  Noise nz(2, 8192);
  return Render(
      0.35,
      [&](double t, double) {
        // The noise read speed 3000 - 5000t slows as t grows, lowering the hiss, under a falling
        // sine and an exp(-11t) decay.
        return (0.8 * nz.At(t * (3000 - 5000 * t)) +
                0.5 * std::sin(2 * kPi * (140 - 200 * t) * t)) *
               Decay(t, 11);
      },
      0.8);
}

std::vector<float> Cursor() {
  return Render(
      0.06, [](double t, double u) { return Tri(880 * t) * (1 - u); }, 0.35);
}

std::vector<float> Damage() {
  Noise nz(3, 8192);
  return Render(
      0.55,
      [&](double t, double) {
        // The triangle's frequency falls from 620 Hz with exp(-4t), and noise adds grit.
        const double f = 620 * std::exp(-t * 4);
        return (0.7 * Tri(f * t) + 0.4 * nz.At(t * 2500)) * Decay(t, 5);
      },
      0.8);
}

std::vector<float> Decide() {
  return Render(
      0.16,
      [](double t, double u) {
        const double f = t < 0.06 ? 988 : 1319;
        return (0.7 * std::sin(2 * kPi * f * t) + 0.3 * Tri(f * t)) * (1 - u);
      },
      0.35);
}

std::vector<float> Bomb() {
  Noise nz(4, 16384);
  return Render(
      0.9,
      [&](double t, double u) {
        const double boom = std::sin(2 * kPi * (90 - 50 * t) * t) * Decay(t, 4);
        // sin(pi u) swells the whoosh in and out, peaking halfway through at 0.45 s, while its
        // noise factor rises from 1200 to 3200.
        const double whoosh = nz.At(t * (1200 + 2000 * u)) * std::sin(kPi * u);
        return 0.9 * boom + 0.5 * whoosh;
      },
      0.9);
}

std::vector<float> Option() {
  return Render(
      0.14,
      [](double t, double u) {
        const double f = t < 0.045 ? 659 : (t < 0.09 ? 880 : 1175);
        return Tri(f * t) * (1 - 0.6 * u);
      },
      0.35);
}

std::vector<float> Extend() {
  static const double notes[] = {523.25, 659.25, 783.99, 1046.5, 783.99, 1046.5};
  return Render(
      0.72,
      [](double t, double) {
        // Six notes 90 ms apart; k stops at 5, so the last note holds from 0.45 s to the end with
        // the slower decay. Each decay restarts at its note's onset.
        const int k = std::min(5, static_cast<int>(t / 0.09));
        const double local = t - k * 0.09;
        const double env = k < 5 ? Decay(local, 8) : Decay(local, 4);
        return (0.6 * Tri(notes[k] * t) + 0.4 * std::sin(2 * kPi * notes[k] * 2 * t)) * env;
      },
      0.45);
}

std::vector<float> BombReady() {
  return Render(
      0.5,
      [](double t, double) {
        return (std::sin(2 * kPi * 1760 * t) + 0.5 * std::sin(2 * kPi * 2637 * t) +
                0.3 * std::sin(2 * kPi * 3520 * t)) *
               Decay(t, 7);
      },
      0.3);
}

// Seamless loop of `frames` frames built on 60 Hz harmonics.
std::vector<float> FrameLoop(int frames, uint32_t seed,
                             const std::vector<std::pair<int, double>>& harmonics,
                             double noiseLevel, double noiseStep, double gain) {
  // Each frame is 735 samples, so 30 frames give 22050. Every harmonic of 60 Hz completes a whole
  // number of cycles per frame, so the sine sum repeats every frame.
  const int n = static_cast<int>(frames * kFrameSamples);
  // The table holds one frame's worth of points: noiseStep 3 gives 245 points read every 3
  // samples, and 1.5 gives 490, both repeating every 735 samples. No fade is applied, since the
  // ends already meet.
  Noise nz(seed, static_cast<int>(kFrameSamples / noiseStep));
  std::vector<float> out(n);
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    double v = 0;
    for (const auto& [h, a] : harmonics) v += a * std::sin(2 * kPi * 60 * h * t);
    v += noiseLevel * nz.At(i / noiseStep);
    out[i] = static_cast<float>(std::tanh(v * gain));
  }
  return out;
}

std::vector<float> LaserNoise() {
  return FrameLoop(30, 5, {{1, 0.5}, {2, 0.35}, {3, 0.2}, {5, 0.1}, {7, 0.05}}, 0.25, 3.0, 0.35);
}

std::vector<float> LaserNoise2() {
  return FrameLoop(30, 6, {{3, 0.35}, {4, 0.3}, {6, 0.2}, {9, 0.12}, {15, 0.06}}, 0.15, 1.5, 0.3);
}

std::vector<float> LaserNoise3() {
  return Render(
      0.3,
      [](double t, double u) {
        // Sweeps from 2100 Hz down toward 300 Hz, with a sine partial at 1.5 times the frequency.
        const double f = 1800 * std::exp(-t * 6) + 300;
        return (0.6 * Tri(f * t) + 0.3 * std::sin(2 * kPi * f * 1.5 * t)) * (1 - u);
      },
      0.4);
}

std::vector<float> Hit() {
  Noise nz(7, 2048);
  return Render(
      0.03,
      [&](double t, double u) {
        return (0.6 * nz.At(t * 12000) + 0.4 * std::sin(2 * kPi * 2400 * t)) * (1 - u);
      },
      0.25);
}

std::vector<float> Bell() {
  return Render(
      1.2,
      [](double t, double) {
        const double f = 880;
        // Partials at 2.76 and 5.4 times 880 Hz, each decaying faster than the one below it.
        return (std::sin(2 * kPi * f * t) * Decay(t, 2.5) +
                0.5 * std::sin(2 * kPi * f * 2.76 * t) * Decay(t, 4) +
                0.25 * std::sin(2 * kPi * f * 5.4 * t) * Decay(t, 7));
      },
      0.35);
}

std::vector<float> Explode() {
  Noise nz(8, 32768);
  return Render(
      1.1,
      [&](double t, double) {
        const double rumble = std::sin(2 * kPi * (70 - 30 * t) * t) * Decay(t, 3);
        // The crack's noise factor starts at 5600 and falls with exp(-2t) toward 600.
        const double crack = nz.At(t * (5000 * std::exp(-t * 2) + 600)) * Decay(t, 3.5);
        return 0.8 * rumble + 0.7 * crack;
      },
      0.9);
}

std::vector<float> Unlock() {
  static const double notes[] = {1046.5, 1318.5, 1568.0};
  return Render(
      0.6,
      [](double t, double) {
        double v = 0;
        for (int k = 0; k < 3; ++k) {
          // Three notes start 70 ms apart; each sounds only from its own onset and decays from
          // there.
          const double s = t - 0.07 * k;
          if (s >= 0) v += std::sin(2 * kPi * notes[k] * s) * Decay(s, 6);
        }
        return v;
      },
      0.3);
}

}  // namespace

std::vector<SoundFile> BuildSoundEffects() {
  // Each generator is run and encoded to WAV in table order, one after another.
  const std::pair<const char*, std::vector<float> (*)()> table[] = {
      {"se_shot.wav", Shot},
      {"se_item.wav", Item},
      {"se_dead1.wav", Dead1},
      {"se_cursor.wav", Cursor},
      {"se_damage.wav", Damage},
      {"se_decide.wav", Decide},
      {"se_bomb.wav", Bomb},
      {"se_option.wav", Option},
      {"se_extend.wav", Extend},
      {"se_bombready.wav", BombReady},
      {"se_lasernoise.wav", LaserNoise},
      {"se_lasernoise2.wav", LaserNoise2},
      {"se_lasernoise3.wav", LaserNoise3},
      {"se_hit.wav", Hit},
      {"se_bell.wav", Bell},
      {"se_explode.wav", Explode},
      {"se_unlock.wav", Unlock}};
  std::vector<SoundFile> out;
  for (const auto& [name, make] : table) out.push_back({name, EncodeWav(make())});
  return out;
}

}  // namespace packgen
