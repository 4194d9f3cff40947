// Music synthesis: a small chord-based composer (bass, arpeggio, pad, drums
// and a melody built from two-bar motifs fitted to the chords) and a voice
// renderer. The loop section of each song is rendered into a circular buffer:
// notes that ring past the loop end continue at the loop start, so the
// section is periodic to the sample.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <future>
#include <map>
#include <sstream>
#include <stdexcept>

#include "audio.h"
#include "image.h"

namespace packgen {
namespace {

constexpr double kPi = 3.14159265358979323846;

// One song block of the song file as ParseSongs fills it: times are in seconds, root is a MIDI
// note, scale holds semitone offsets from the root, and the chord lists hold roman numerals that
// Section cycles bar by bar.
struct Song {
  std::string file;
  double introSeconds = 0;
  int introBars = 0;
  double loopStart = 0, loopEnd = 0;
  int loopBars = 0;
  int root = 60;
  std::vector<int> scale;
  std::vector<std::string> introChords, chords;
  std::string style;
  uint32_t seed = 1;
};

// RenderNote treats every value from kKick on as a drum with a flat envelope, so the drums must
// stay last in this order.
enum Inst { kLead, kBass, kArp, kPad, kKick, kSnare, kHat };

struct Note {
  double start;   // samples from the section start
  double length;  // samples
  double midi;
  Inst inst;
  double velocity;
};

// Semitone offsets of the seven degrees of a named scale; Harmony indexes these with 0..6, so each
// scale needs exactly seven entries.
std::vector<int> ScaleOf(const std::string& name) {
  if (name == "major") return {0, 2, 4, 5, 7, 9, 11};
  if (name == "dorian") return {0, 2, 3, 5, 7, 9, 10};
  if (name == "minor") return {0, 2, 3, 5, 7, 8, 10};
  throw std::runtime_error("unknown scale " + name);
}

// Reads the file line by line. Blank lines and lines whose first word starts with '#' are skipped,
// "song NAME" opens a block, later keys fill it, and "end" checks it and keeps it. A scalar key
// repeated in a block overwrites the earlier value, while chord lines append. A block still open
// when the file ends is never pushed, so it is dropped.
std::vector<Song> ParseSongs(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::vector<Song> songs;
  std::string line;
  Song cur;
  bool open = false;
  while (std::getline(in, line)) {
    std::istringstream ls(line);
    std::string key;
    if (!(ls >> key) || key[0] == '#') continue;
    if (key == "song") {
      // Reset so that nothing of the previous song carries over into this one.
      cur = Song{};
      ls >> cur.file;
      open = true;
    } else if (!open) {
      throw std::runtime_error("song file: '" + key + "' outside a song");
    } else if (key == "intro") {
      ls >> cur.introSeconds >> cur.introBars;
    } else if (key == "loop") {
      ls >> cur.loopStart >> cur.loopEnd >> cur.loopBars;
    } else if (key == "root") {
      ls >> cur.root;
    } else if (key == "scale") {
      std::string s;
      ls >> s;
      cur.scale = ScaleOf(s);
    } else if (key == "intro_chords" || key == "chords") {
      auto& v = key == "chords" ? cur.chords : cur.introChords;
      for (std::string c; ls >> c;) v.push_back(c);
    } else if (key == "style") {
      ls >> cur.style;
    } else if (key == "seed") {
      ls >> cur.seed;
    } else if (key == "end") {
      if (cur.loopBars <= 0 || cur.chords.empty() || cur.scale.empty())
        throw std::runtime_error("incomplete song " + cur.file);
      songs.push_back(cur);
      open = false;
    } else {
      throw std::runtime_error("song file: unknown key " + key);
    }
  }
  return songs;
}

// Degree of a roman numeral (I..VII, either case) and whether it is written
// upper case.
int Degree(const std::string& roman, bool& upper) {
  static const char* names[] = {"i", "ii", "iii", "iv", "v", "vi", "vii"};
  std::string low;
  for (char c : roman) low += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  upper = std::isupper(static_cast<unsigned char>(roman[0])) != 0;
  for (int d = 0; d < 7; ++d)
    if (low == names[d]) return d;
  throw std::runtime_error("bad chord " + roman);
}

// Maps the song's scale degrees to MIDI notes; it holds a reference, so the Song must outlive it.
struct Harmony {
  const Song& song;
  // MIDI note of scale degree d (any integer; 7 is the octave).
  double Pitch(int d) const {
    // floor keeps negative degrees right: d = -1 gives oct -1 and k 6, the seventh degree an
    // octave down. With root 60 in major, d = 9 gives oct 1 and k 2, so 60 + 12 + 4 = 76.
    const int oct = static_cast<int>(std::floor(d / 7.0));
    const int k = d - oct * 7;
    return song.root + 12 * oct + song.scale[k];
  }
  // The three chord tones of a chord as scale degrees, and their MIDI notes
  // (a written-major fifth degree in a minor scale gets its leading tone).
  std::vector<double> Tones(const std::string& chord, std::vector<int>* degrees = nullptr) const {
    bool upper;
    const int d = Degree(chord, upper);
    std::vector<double> out;
    for (int k = 0; k < 3; ++k) {
      double p = Pitch(d + 2 * k);
      // scale[2] == 3 picks the scales with a minor third (dorian and minor here), whose seventh
      // is 10 semitones; raising it gives 11. Root 57 in minor with "V" gives 64, then 67 raised
      // to 68, then 71.
      if (k == 1 && upper && d == 4 && song.scale[2] == 3) p += 1;
      out.push_back(p);
      if (degrees) degrees->push_back(d + 2 * k);
    }
    return out;
  }
};

// A two-bar melodic motif: note lengths in eighths and a contour of scale
// steps.
struct Motif {
  // Every stored rhythm sums to 16 eighths, exactly two bars, which Melody's half test relies on.
  std::vector<int> rhythm;
  // One offset in scale steps per rhythm note, always within -3..6.
  std::vector<int> contour;
};

// Picks one stored rhythm and walks a random contour for it, one step per note, clamped to -3..6;
// sparse styles draw from the calm set of longer notes.
Motif MakeMotif(Rng& rng, bool sparse) {
  static const std::vector<std::vector<int>> dense = {{2, 1, 1, 2, 2, 2, 1, 1, 4},
                                                      {1, 1, 2, 1, 1, 2, 2, 2, 4},
                                                      {3, 1, 2, 2, 1, 1, 1, 1, 4},
                                                      {2, 2, 1, 1, 2, 3, 1, 4},
                                                      {1, 1, 1, 1, 2, 2, 3, 1, 4}};
  static const std::vector<std::vector<int>> calm = {
      {4, 2, 2, 8}, {3, 1, 4, 4, 4}, {2, 2, 4, 6, 2}, {4, 4, 2, 2, 4}};
  const auto& set = sparse ? calm : dense;
  Motif m;
  m.rhythm = set[rng.Below(static_cast<int>(set.size()))];
  int pos = 0;
  for (size_t i = 0; i < m.rhythm.size(); ++i) {
    static const int steps[] = {-2, -1, -1, 0, 1, 1, 2, 3, -3};
    pos = std::clamp(pos + steps[rng.Below(9)], -3, 6);
    m.contour.push_back(pos);
  }
  return m;
}

class Composer {
 public:
  Composer(const Song& s, std::vector<Note>& out) : song_(s), h_{s}, out_(out) {}

  // Writes the notes of `bars` bars of `bar` samples each starting at `start`.
  void Section(double start, double bar, int bars, const std::vector<std::string>& chords,
               bool intro, Rng& rng) {
    const bool sparse = song_.style == "ballad" || song_.style == "calm";
    std::vector<Motif> motifs;
    // Four motifs per section: 0 and 1 serve the A phrases of even and odd eight-bar blocks, and 2
    // and 3 serve their B phrases.
    for (int i = 0; i < 4; ++i) motifs.push_back(MakeMotif(rng, sparse));
    for (int b = 0; b < bars; ++b) {
      const std::string& chord = chords[b % chords.size()];
      const double t0 = start + b * bar;
      // In the intro the first half of the bars, rounded down, get pads and no drums or melody;
      // with 3 bars only bar 0 is quiet.
      const bool quiet = intro && b < bars / 2;
      Accompany(t0, bar, chord, quiet, b, bars);
      // An intro of a single bar gets no melody at all.
      if (!quiet && !(intro && bars <= 1)) {
        const int block = (b / 8) % 2;
        const int phrase = (b % 8) / 2;  // A A' B A''
        const int half = b % 2;
        // Bar 10 gives block 1, phrase 1, first half, so motif 1; bar 5 gives block 0, phrase 2,
        // so motif 2. The cadence falls on each bar with b % 8 == 7.
        const Motif& m = motifs[phrase == 2 ? 2 + block : block];
        Melody(t0, bar, m, half, chord, phrase == 3 && half == 1, rng);
      }
    }
  }

 private:
  void Add(double start, double len, double midi, Inst inst, double vel) {
    out_.push_back(Note{start, len, midi, inst, vel});
  }

  // Writes bass, pad, arpeggio and drums for one bar; every time is t0 plus a fraction of the bar,
  // so the parts scale with the bar length.
  void Accompany(double t0, double bar, const std::string& chord, bool quiet, int b, int bars) {
    const double e = bar / 8;  // an eighth
    const auto tones = h_.Tones(chord);
    const std::string& st = song_.style;
    // Bass.
    const double bassRoot = tones[0] - 24;
    // Ballad plays the root and then the chord's fifth as half notes; calm and march alternate
    // them in quarters; any other style plays root eighths, and drive jumps an octave on every
    // fourth eighth.
    if (st == "ballad") {
      Add(t0, 4 * e, bassRoot, kBass, 0.8);
      Add(t0 + 4 * e, 4 * e, tones[2] - 24, kBass, 0.7);
    } else if (st == "calm" || st == "march") {
      for (int q = 0; q < 4; ++q)
        Add(t0 + 2 * q * e, 1.8 * e, q % 2 ? tones[2] - 24 : bassRoot, kBass, 0.8);
    } else {
      for (int k = 0; k < 8; ++k)
        Add(t0 + k * e, 0.85 * e, bassRoot + ((st == "drive" && k % 4 == 3) ? 12 : 0), kBass,
            k % 2 ? 0.65 : 0.85);
    }
    // Pad for the calmer styles and the quiet intro bars.
    if (st == "ballad" || st == "calm" || quiet)
      for (double p : tones) Add(t0, bar, p, kPad, 0.6);
    // Arpeggio.
    const int steps = (st == "dark" || st == "drive") ? 16 : 8;
    const double s = bar / steps;
    static const int order[] = {0, 1, 2, 1, 0, 2, 1, 2};
    for (int k = 0; k < steps; ++k)
      Add(t0 + k * s, s * 0.9, tones[order[k % 8]] + 12, kArp, k % 4 == 0 ? 0.9 : 0.6);
    // Quiet intro bars and ballads get no drums.
    if (quiet || st == "ballad") return;
    // Drums.
    const double x = bar / 16;
    auto kick = [&](int k) { Add(t0 + k * x, 4 * x, 0, kKick, 1.0); };
    auto snare = [&](int k, double v = 1.0) { Add(t0 + k * x, 4 * x, 0, kSnare, v); };
    auto hat = [&](int k, double v) { Add(t0 + k * x, x, 0, kHat, v); };
    if (st == "drive") {
      kick(0);
      kick(6);
      kick(8);
      snare(4);
      snare(12);
      for (int k = 0; k < 16; k += 2) hat(k, k % 4 ? 0.6 : 1.0);
    } else if (st == "calm") {
      kick(0);
      kick(10);
      snare(8, 0.7);
      for (int k = 0; k < 16; k += 2) hat(k, 0.5);
    } else if (st == "march") {
      kick(0);
      kick(8);
      snare(4);
      snare(12);
      if (b % 4 == 3) {
        snare(13, 0.5);
        snare(14, 0.6);
        snare(15, 0.8);
      }
      for (int k = 0; k < 16; k += 2) hat(k, 0.6);
    } else {  // dark
      kick(0);
      kick(6);
      kick(8);
      kick(11);
      snare(12);
      for (int k = 0; k < 16; ++k) hat(k, k % 4 ? 0.35 : 0.7);
    }
    (void)bars;
  }

  // Plays only the notes of motif m that start in bar half (0 or 1) of its two bars, so one motif
  // is spread over two consecutive bars.
  void Melody(double t0, double bar, const Motif& m, int half, const std::string& chord,
              bool cadence, Rng& rng) {
    const double e = bar / 8;
    std::vector<int> chordDeg;
    h_.Tones(chord, &chordDeg);
    int pos = 0;  // in eighths over two bars
    for (size_t i = 0; i < m.rhythm.size(); ++i) {
      const int len = m.rhythm[i];
      // A note belongs to the bar its start falls in; a long note starting late in the first bar
      // may ring into the next one.
      if (pos / 8 == half) {
        // Degree 7 is the root an octave up, so the contour spans degrees 4..13.
        int d = 7 + m.contour[i];
        const bool strong = pos % 2 == 0;
        const bool last = i + 1 == m.rhythm.size();
        // Notes on the beat and the last note are moved to a chord tone; offbeat notes keep the
        // contour as passing tones.
        if (strong || last) {
          // Snap to the nearest chord tone (any octave).
          int best = d, bestDist = 99;
          for (int c : chordDeg)
            for (int o = -14; o <= 14; o += 7) {
              const int cand = c + o;
              // Strict < keeps the first candidate on a tie. For "IV" (degrees 3, 5, 7) and d = 8,
              // 10 is found first at distance 2, then 7 wins at distance 1.
              if (std::abs(cand - d) < bestDist) {
                bestDist = std::abs(cand - d);
                best = cand;
              }
            }
          d = best;
        }
        // Degree 7 plus the 12 added below puts the cadence note two octaves above the root.
        if (cadence && last) d = 7;
        const double start = t0 + (pos % 8) * e;
        // Offbeat, non-final notes drop out one time in nine; thanks to && the rng is drawn only
        // for these notes, which keeps the random sequence the same from run to run.
        const bool rest = !strong && !last && rng.Below(9) == 0;
        if (!rest) Add(start, len * e * 0.92, h_.Pitch(d) + 12, kLead, strong ? 1.0 : 0.8);
      }
      pos += len;
    }
  }

  // Both the Song and the output vector are held by reference and must outlive the Composer.
  const Song& song_;
  Harmony h_;
  std::vector<Note>& out_;
};

// Equal temperament with MIDI 69 at 440 Hz, so midi 57 gives 220 Hz.
double Freq(double midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12); }

// Noise table shared by the drum voices.
const std::vector<float>& NoiseTable() {
  // Built once on first use with a fixed seed, so every render reads the same noise; a
  // function-local static is initialised only once even when several songs render on separate
  // threads.
  static const std::vector<float> table = [] {
    std::vector<float> t(1 << 16);
    Rng rng(12345);
    for (float& v : t) v = static_cast<float>(rng.Unit() * 2 - 1);
    return t;
  }();
  return table;
}

// Renders one note into buf at start (wrapping when circular, clipping
// otherwise).
void RenderNote(const Note& n, std::vector<float>& buf, bool circular, uint32_t salt) {
  const double sr = kSampleRate;
  const double f = Freq(n.midi);
  double release = 0.06, attack = 0.005;
  double gain = 0;
  // Level and envelope times in seconds for each voice; drums keep the default release, which for
  // them only lengthens the rendered tail, since their level comes from the waveform's own decay.
  switch (n.inst) {
    case kLead:
      gain = 0.16;
      release = 0.08;
      attack = 0.01;
      break;
    case kBass:
      gain = 0.22;
      release = 0.04;
      break;
    case kArp:
      gain = 0.05;
      release = 0.05;
      break;
    case kPad:
      gain = 0.045;
      release = 0.35;
      attack = 0.25;
      break;
    case kKick: gain = 0.45; break;
    case kSnare: gain = 0.16; break;
    case kHat: gain = 0.045; break;
  }
  const double lenS = n.length / sr;
  // The note sounds for its length and then its release: a 0.5 s lead note renders 0.58 s.
  const int total = static_cast<int>(n.length + release * sr);
  const auto& noise = NoiseTable();
  const int64_t size = static_cast<int64_t>(buf.size());
  double phase = 0;
  for (int i = 0; i < total; ++i) {
    const double t = i / sr;
    double env;
    if (n.inst >= kKick) {
      env = 1;
    } else {
      // Linear attack up to 1, then, once the note's length has passed, a linear fall to 0 over
      // the release.
      env = std::min(1.0, t / attack);
      if (t > lenS) env *= std::max(0.0, 1 - (t - lenS) / release);
    }
    double v = 0;
    switch (n.inst) {
      case kLead: {
        const double vib = t > 0.15 ? 1 + 0.004 * std::sin(2 * kPi * 5.5 * t) : 1;
        // Phase is accumulated sample by sample so that vibrato and pitch sweeps stay continuous.
        phase += f * vib / sr;
        // A soft square: the first odd harmonics.
        for (int k = 1; k <= 7; k += 2) v += std::sin(2 * kPi * k * phase) / k;
        v *= 0.8 * (0.75 + 0.25 * std::exp(-t * 6));
        break;
      }
      case kBass: {
        phase += f / sr;
        const double p = phase - std::floor(phase);
        v = (4 * std::fabs(p - 0.5) - 1) + 0.3 * std::sin(2 * kPi * phase);
        v *= 0.7 + 0.3 * std::exp(-t * 8);
        break;
      }
      case kArp:
        phase += f / sr;
        v = (std::sin(2 * kPi * phase) + 0.3 * std::sin(4 * kPi * phase)) * std::exp(-t * 7);
        break;
      case kPad:
        for (double det : {0.997, 1.0, 1.004}) {
          // Three detuned triangles computed straight from time, beating slowly against one
          // another.
          const double p = f * det * t;
          v += (4 * std::fabs(p - std::floor(p) - 0.5) - 1) / 3;
        }
        break;
      case kKick:
        // The pitch sweeps from 135 Hz at the onset down toward 45 Hz.
        phase += (45 + 90 * std::exp(-t * 30)) / sr;
        v = std::sin(2 * kPi * phase) * std::exp(-t * 14);
        break;
      case kSnare: {
        // salt shifts where each hit reads the 65536-entry table, so successive drum notes don't
        // repeat the same noise.
        const double nz = noise[(static_cast<size_t>(i) + salt * 977u) & 0xFFFF];
        v = (0.8 * nz + 0.4 * std::sin(2 * kPi * 185 * t)) * std::exp(-t * 22);
        break;
      }
      case kHat: {
        const size_t k = (static_cast<size_t>(i) + salt * 613u) & 0xFFFF;
        // The difference of neighbouring noise values tilts the hiss toward high frequencies.
        v = (noise[k] - noise[(k + 1) & 0xFFFF]) * 0.5 * std::exp(-t * 70);
        break;
      }
    }
    int64_t idx = static_cast<int64_t>(n.start) + i;
    if (circular) {
      // Circular rendering wraps a tail that runs past the buffer end round to its start, which
      // makes the loop section periodic; otherwise the note stops at the buffer end.
      idx %= size;
    } else if (idx >= size) {
      break;
    }
    buf[static_cast<size_t>(idx)] += static_cast<float>(v * env * gain * n.velocity);
  }
}

// Intro and loop share one Rng, so the loop's notes also depend on the intro's settings; an intro
// with no bars leaves loopStart samples of silence.
std::vector<float> RenderSong(const Song& s) {
  const int64_t introLen = SecondsToSamples(s.introSeconds);
  const int64_t loopStart = SecondsToSamples(s.loopStart);
  const int64_t loopLen = SecondsToSamples(s.loopEnd) - loopStart;
  // The intro's bars must fill exactly the time up to the loop start.
  if (introLen != loopStart && s.introBars > 0)
    throw std::runtime_error("intro must end at the loop start");
  Rng rng(s.seed);

  std::vector<float> intro(static_cast<size_t>(loopStart));
  if (s.introBars > 0) {
    std::vector<Note> notes;
    Composer c(s, notes);
    // Bar length is the intro length over its bar count; with no intro chords the song's chords
    // are used.
    c.Section(0, static_cast<double>(introLen) / s.introBars, s.introBars,
              s.introChords.empty() ? s.chords : s.introChords, true, rng);
    // Salts count up per note so drum hits differ; the loop's salts start at a different value.
    uint32_t salt = 1;
    for (const Note& n : notes) RenderNote(n, intro, false, salt++);
    // The intro's last notes are cut with a short fade at the loop start.
    const int fade = std::min<int64_t>(kSampleRate / 50, loopStart);
    for (int i = 0; i < fade; ++i) intro[intro.size() - 1 - i] *= static_cast<float>(i) / fade;
  }

  std::vector<float> loop(static_cast<size_t>(loopLen));
  {
    std::vector<Note> notes;
    Composer c(s, notes);
    c.Section(0, static_cast<double>(loopLen) / s.loopBars, s.loopBars, s.chords, false, rng);
    uint32_t salt = 1000;
    for (const Note& n : notes) RenderNote(n, loop, true, salt++);
  }

  // The file: intro, the loop section, then half a second more of the loop
  // (so that readers never run short of the loop end).
  std::vector<float> out;
  out.reserve(intro.size() + loop.size() + kSampleRate / 2);
  out.insert(out.end(), intro.begin(), intro.end());
  out.insert(out.end(), loop.begin(), loop.end());
  out.insert(out.end(), loop.begin(), loop.begin() + kSampleRate / 2);
  // Soft clipping works sample by sample, so the copied half second still matches the start of the
  // loop after it.
  for (float& v : out) v = static_cast<float>(std::tanh(v * 1.3) * 0.85);
  return out;
}

}  // namespace

// Each song is rendered and encoded on its own thread; results are gathered in song-file order,
// and get() passes on any exception thrown in a job.
std::vector<SoundFile> BuildMusic(const std::string& songFile) {
  const std::vector<Song> songs = ParseSongs(songFile);
  std::vector<std::future<std::vector<uint8_t>>> jobs;
  for (size_t i = 0; i < songs.size(); ++i) {
    jobs.push_back(std::async(std::launch::async, [&songs, i] {
      return EncodeVorbis(RenderSong(songs[i]), 0x51560100 + static_cast<int>(i));
    }));
  }
  std::vector<SoundFile> out;
  for (size_t i = 0; i < songs.size(); ++i) out.push_back({songs[i].file, jobs[i].get()});
  return out;
}

}  // namespace packgen
