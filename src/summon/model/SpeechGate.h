#pragma once

// What of the input the recogniser hears: only the stretches that carry a
// voice, so that the hiss of a quiet room or the hum of a fan is never taken
// for a word (the recogniser's own voice detection takes the first second it
// hears for speech, whatever it is, and hears a room's hiss as "f").
//
// The input, at the recogniser's rate, is cut into 20 ms frames, and each
// frame's level is measured after the recogniser's own pre-emphasis, which
// leaves out the rumble below the voice that makes a fan's or a room's level
// wander. The room's noise floor is the quietest frame of the last 1.5 s, so
// it follows the room. A frame is loud `openDb` above the floor, and counts
// as voice `keepDb` above it; nothing below `silenceDb` counts. Four loud
// frames among six (a syllable, not a click) open the gate. What goes through
// then starts where that voice began (looking back across short dips, and
// against the floor as it stands now, so that a voice that began before the
// room was heard is kept whole) less 60 ms, and ends 0.1 s after the last
// frame of voice, when the gate closes again: the less of the room around
// the words the recogniser hears, the fewer words it makes of it. A gate that
// never opens lets nothing through. Made and used on the speech worker's
// thread.

#include "summon/model/SpeechDevices.h"

#include <array>
#include <vector>

namespace summon {

class SpeechGate {
public:
    static constexpr qsizetype frameSamples = speechSampleRate / 50;
    // Above the noise floor, in dB: a loud frame, and a frame of voice once
    // the gate is open; in dB of full scale, the level below which nothing
    // counts.
    static constexpr double openDb = 6.0;
    static constexpr double keepDb = 4.0;
    static constexpr double silenceDb = -70.0;
    // In frames: the floor's memory; the onset's window and how many of it
    // must be loud; the dips the look back crosses; what goes through before
    // the voice; the quiet that closes the gate; how far back the voice is
    // looked for.
    static constexpr int floorFrames = 75;
    static constexpr int onsetFrames = 6;
    static constexpr int onsetLoud = 4;
    static constexpr int dipFrames = 2;
    static constexpr int leadFrames = 3;
    static constexpr int closeFrames = 5;
    static constexpr int heldFrames = 50;

    // Forgets the room and closes the gate (a new utterance).
    void reset();
    // Takes `count` samples and appends to `voiced` those the recogniser
    // should hear, in order.
    void add(const qint16* samples, qsizetype count, std::vector<qint16>& voiced);
    bool isOpen() const { return open_; }

private:
    void endFrame(std::vector<qint16>& voiced);
    void openAt(double floor, std::vector<qint16>& voiced);
    double floorDb() const;
    // The held frame `age` frames before the newest, and its level.
    const qint16* held(int age) const;
    double heldLevel(int age) const;
    int heldSlot(int age) const;

    // The frame being filled.
    std::array<qint16, frameSamples> frame_{};
    qsizetype filled_ = 0;
    float emphasised_ = 0; // the sample before, for the pre-emphasis
    double energy_ = 0;    // of the frame being filled, pre-emphasised

    // The levels of the last `floorFrames` frames (a ring).
    std::array<double, floorFrames> levels_{};
    int levelCount_ = 0;
    int levelNext_ = 0;

    // While closed: the last `heldFrames` frames and their levels (a ring).
    std::array<qint16, heldFrames * frameSamples> held_{};
    std::array<double, heldFrames> heldLevels_{};
    int heldCount_ = 0;
    int heldNext_ = 0;

    bool open_ = false;
    int quiet_ = 0; // frames since the last one of voice, while open
};

} // namespace summon
