/*
 * Writes the hint hotline's spoken lines and computes the phone's audio clips from number tables.
 * Bursts and Melody fill sample buffers with sine waves, while key tones and speech come from the
 * platform's placeholder helpers. Make runs them all into one PhoneSounds, which GetPhoneSounds
 * builds on first use and then shares with its callers. Clip names must stay distinct, because
 * clips are kept by name.
 */
#include "scenes/prefabs/phone_sounds.h"

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/media/placeholders.h"
#include "platform/media/sound.h"

namespace scenes {

// Position links a line to its clip: Make speaks line i into hintClips[i], so a line inserted in
// the middle shifts the clips after it. The count 22 appears here and again for hintClips in
// PhoneSounds; change both together, because Make's loop runs to the size of this array.
const std::array<std::string_view, 22> kHintLines = {
    // 0: the office computer's password
    "Hint line. The office computer wants a password. People never remember theirs: look for a "
    "note near the desk.",
    // 1: the office keypad
    "Hint line. The office door keypad needs a code. The computer knows more than it shows: read "
    "what is on its screen.",
    // 2: the object that counts its first pick-up
    "Hint line. Something in this room is worth picking up. Look around and take it in your hand.",
    // 3: the penguin prize
    "Hint line. The claw machine holds a pink penguin. Win it, or find the penguin and pick it "
    "up.",
    // 4: skee-ball
    "Hint line. Every skee-ball lane has a target score. Hit all five targets to open the prize "
    "box.",
    // 5: the safe
    "Hint line. The safe opens with a code. The prize box from the skee-ball lanes holds a clue.",
    // 6: the office door at the end
    "Hint line. Your way out is the office door. Its keypad code is written somewhere you have "
    "already been.",
    // 7: the bill for the money slot
    "Hint line. Find the special dollar bill and feed it into the money slot.",
    // 8: the break room
    "Hint line. The break room keypad needs a code. Look for numbers on the posters nearby.",
    // 9: the guide
    "Hint line. There is a guide book lying around. Pick it up and have a look.",
    // 10 to 13: the four pogs
    "Hint line. A milk cap, number zero, is hidden near where you started. Find it and take it.",
    "Hint line. Milk cap number thirty is hidden in the arcade. Look high and low.",
    "Hint line. Milk cap number eight is tucked away behind one of the cabinets.",
    "Hint line. Milk cap number eleven is waiting near the prize counter.",
    // 14: air hockey
    "Hint line. Beat the robot at air hockey. Guard your goal and strike fast.",
    // 15: the closet
    "Hint line. The closet keypad needs a code. Check the notes pinned up in the arcade.",
    // 16: the unlock terminal
    "Hint line. The unlock terminal wants its unlock code. Someone in the arcade left it written "
    "down.",
    // 17, 18: the trial cabinets
    "Hint line. The first trial cabinet is on now. Watch it closely and type the code it shows.",
    "Hint line. The second trial cabinet is on now. Watch it closely and type the code it shows.",
    // 19, 20: the return codes on the terminal
    "Hint line. The first trial ended with a return code. Type it on the unlock terminal.",
    "Hint line. The second trial ended with a return code. Type it on the unlock terminal.",
    // 21: the end of the arcade
    "Hint line. Something near the arcade's way out is waiting to be picked up. Find it and take "
    "it.",
};

const std::string_view kHintStartLine =
    "Hint line. Welcome. Use your fingertip on the phone. Look around the room, and call back "
    "whenever you are stuck.";

const std::string_view kIncomingCallLine =
    "Hi, it is me. You are finally in. Check your phone whenever you are stuck: the hint app "
    "puts you through to the hint line.";

namespace {

// Samples are counted with this rate and the same number goes to FromSamples; if the two differed,
// pitch and length would both shift.
constexpr int kRate = rw::placeholder::kSampleRate;
constexpr double kPi = 3.14159265358979323846;

// Tones with on and off times, faded in and out over 5 ms per burst so nothing clicks.
struct Burst {
  double start, seconds;
  // Needs at least one frequency, since Bursts divides by their number. The list does not own its
  // numbers, which live only as long as the braces in the call, so a Burst must not be kept.
  std::initializer_list<float> hz;
};

// Starts from `total` seconds of silence and adds each burst at its place, so gaps need no entry.
// The busy signal asks for 4 s while its last burst ends at 3.5 s: the silent half second left
// over keeps the rhythm even when the clip repeats.
std::shared_ptr<rw::AudioClip> Bursts(std::string name, double total,
                                      std::initializer_list<Burst> bursts, float amplitude) {
  std::vector<float> samples(static_cast<size_t>(total * kRate), 0.0f);
  const double fade = 0.005;
  for (const Burst& b : bursts) {
    const size_t from = static_cast<size_t>(b.start * kRate);
    const size_t count = static_cast<size_t>(b.seconds * kRate);
    // Shares the amplitude out so the tones cannot exceed it when their peaks meet: 0.4 over two
    // tones gives 0.2 each.
    const float each = amplitude / static_cast<float>(b.hz.size());
    for (size_t i = 0; i < count && from + i < samples.size(); ++i) {
      const double t = static_cast<double>(i) / kRate;
      // Time to the nearer end of the burst, counted in fades and capped at 1: 2.5 ms in gives
      // 0.5, and 5 ms or more from both ends gives 1.
      const double edge = std::fmin(1.0, std::fmin(t, b.seconds - t) / fade);
      double v = 0;
      for (float f : b.hz) v += std::sin(2 * kPi * f * t);
      samples[from + i] += static_cast<float>(v * each * std::fmax(edge, 0.0));
    }
  }
  return rw::AudioClip::FromSamples(std::move(name), std::move(samples), kRate);
}

// A tune: note frequencies (0 rests), each `beat` seconds, with a fifth below for body.
std::shared_ptr<rw::AudioClip> Melody(std::string name, std::initializer_list<float> notes,
                                      double beat) {
  std::vector<float> samples(static_cast<size_t>(notes.size() * beat * kRate), 0.0f);
  size_t at = 0;
  for (float f : notes) {
    const size_t count = static_cast<size_t>(beat * kRate);
    for (size_t i = 0; i < count && at + i < samples.size(); ++i) {
      // A rest leaves the zeros in place, and `at` still moves on by a full beat.
      if (f <= 0) continue;
      // Time restarts with each note, so the level climbs from zero over 10 ms and falls to
      // exp(-3), about 5 percent, by the end of the beat.
      const double t = static_cast<double>(i) / kRate;
      // A soft pluck: quick attack, gentle decay.
      const double envelope = std::fmin(1.0, t / 0.01) * std::exp(-3.0 * t / beat);
      // 0.667 is close to 2/3, a fifth down: 523 Hz brings in about 349 Hz. The sum stays within
      // 1.4, so the 0.35 below keeps samples within 0.49.
      const double v = std::sin(2 * kPi * f * t) + 0.4 * std::sin(2 * kPi * f * 0.667 * t);
      samples[at + i] = static_cast<float>(0.35 * envelope * v);
    }
    at += count;
  }
  return rw::AudioClip::FromSamples(std::move(name), std::move(samples), kRate);
}

PhoneSounds Make() {
  PhoneSounds s;
  // DTMF: a row tone and a column tone per key.
  const float rows[] = {697, 770, 852, 941};
  const float cols[] = {1209, 1336, 1477};
  const char* keys = "123456789*0#";
  // Keys run three to a row: k = 4 is '5' with 770 and 1336 Hz, k = 10 is '0' with 941 and 1336
  // Hz. Digits 1 to 9 thus sit at index digit minus 1, but 0 sits at index 10.
  for (int k = 0; k < 12; ++k) {
    const std::string name = std::string("PhoneKey_") + (keys[k] == '*'   ? "Star"
                                                         : keys[k] == '#' ? "Pound"
                                                                          : std::string(1, keys[k]));
    s.dialSounds[static_cast<size_t>(k)] =
        rw::placeholder::Chord(name, 0.25, {rows[k / 3], cols[k % 3]}, 0.4f);
  }
  // Busy: 480 + 620 Hz, half a second on, half off.
  s.busySignal = Bursts("PhoneBusySignal", 4.0,
                        {{0.0, 0.5, {480, 620}},
                         {1.0, 0.5, {480, 620}},
                         {2.0, 0.5, {480, 620}},
                         {3.0, 0.5, {480, 620}}},
                        0.4f);
  // Ring: 440 + 480 Hz, two short rings (the phone plays it again every 3 s).
  s.incomingRing =
      Bursts("PhoneRing", 2.0, {{0.0, 0.8, {440, 480}}, {1.0, 0.8, {440, 480}}}, 0.5f);
  s.psychicMusic = Melody("PhoneHoldMusic",
                          {523, 659, 784, 659, 587, 698, 880, 698, 523, 659, 784, 1047, 988, 784,
                           659, 587, 523, 0, 659, 784, 880, 784, 659, 523},
                          0.5);
  // Each of the three songs has 24 notes, so the beat alone sets the length: 9.6 s here, then 10.8
  // s and 7.2 s.
  s.officeSongs[0] = Melody("OfficeSong_OfficeMusic",
                            {392, 440, 494, 523, 494, 440, 392, 0, 330, 392, 440, 392, 330, 294,
                             330, 0, 392, 440, 494, 587, 523, 494, 440, 392},
                            0.4);
  s.officeSongs[1] = Melody("OfficeSong_OrionsDream",
                            {659, 0, 784, 659, 587, 523, 587, 0, 494, 523, 587, 659, 523, 0, 440,
                             494, 523, 494, 440, 392, 440, 0, 659, 0},
                            0.45);
  s.officeSongs[2] = Melody("OfficeSong_GrapeRock",
                            {196, 196, 233, 262, 196, 196, 294, 262, 196, 196, 233, 262, 349, 330,
                             294, 262, 196, 196, 233, 262, 196, 0, 196, 0},
                            0.3);
  for (size_t i = 0; i < kHintLines.size(); ++i)
    s.hintClips[i] = rw::placeholder::Speech("PhoneHint" + std::to_string(i), kHintLines[i]);
  s.hintStartHint = rw::placeholder::Speech("PhoneHintStart", kHintStartLine);
  s.initialCall = rw::placeholder::Speech("PhoneIncomingCall", kIncomingCallLine);
  return s;
}

}  // namespace

const PhoneSounds& GetPhoneSounds() {
  // The first call bears the cost of making every clip; C++ makes other threads that arrive
  // meanwhile wait for it to finish.
  static const PhoneSounds sounds = Make();
  return sounds;
}

}  // namespace scenes
