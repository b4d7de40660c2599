/*
 * Builds a synthetic engine snapshot as one JSON document, sized by a SnapshotShape, for the
 * benchmarks to decode. snapshotJson() walks the document from top to bottom and hands each key
 * and value to a small streaming writer, which appends to one byte buffer and places the commas
 * itself. A generator with a fixed seed, made anew for each call, supplies the values that vary,
 * so the order of its draws is part of the output: adding, removing or moving one shifts the
 * values drawn after it. The writer checks neither bracket balance nor the pairing of keys and
 * values, so the calls themselves must spell out valid JSON.
 */
#include "SnapshotFixtures.h"

#include <cstdint>

namespace bench {

namespace {

// A small deterministic generator, so fixtures never change between runs.
class Numbers {
public:
    // Steps a 64-bit linear congruential generator, whose unsigned arithmetic wraps by definition,
    // and keeps the top 53 bits, as many as a double's significand holds. Dividing by 2 to the
    // power 53 then gives an exact value from 0 up to, but not including, 1.
    double unit() {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state_ >> 11) / 9007199254740992.0;
    }
    int below(int n) { return static_cast<int>(unit() * n); }

private:
    // The fixed start state is what makes two calls with equal shapes draw the same sequence;
    // another value changes the drawn numbers in both fixtures.
    std::uint64_t state_ = 0x5eedULL;
};

// role() takes the length from the array, but the lanes loop in snapshotJson() tests against a
// literal 12, so a role added here needs that number changed too.
const char* const kRoles[] = {"drums",  "kick", "snare", "hat", "perc",  "bass",
                              "chords", "pads", "lead",  "arp", "vocal", "fx"};
// Indexed below with a literal 8, and kSections with a literal 5. Shortening either array without
// changing those numbers would read past its end.
const char* const kMoves[] = {"hold", "lift", "drop", "break", "swap", "build", "strip", "fill"};
const char* const kSections[] = {"intro", "verse", "chorus", "bridge", "outro"};

// Appends JSON piece by piece. first_ is true when the next item needs no comma before it: at the
// start, after an opening bracket and after a key. One flag serves any depth of nesting, because a
// closed container counts as an item of the one around it. For open('['), integer(1), integer(2),
// close(']') the buffer grows as [ then [1 then [1,2 then [1,2].
class Writer {
public:
    // Leaves first_ alone, so after a key the flag still says that no comma is due. A raw value
    // therefore has to be the last one in its object, where close() resets the flag.
    void raw(const char* text) { out_.append(text); }
    // Takes a comma like any other item, then sets first_ again so that the value after the colon
    // gets none. The name is copied in unescaped.
    void key(const char* name) {
        comma();
        out_.append('"').append(name).append("\":");
        first_ = true;
    }
    // Nothing is escaped, so the value must hold no quote, backslash or control character.
    // Brackets and colons, as in "Kit [DR]: more energy", are plain characters inside a JSON
    // string.
    void text(const QByteArray& value) {
        comma();
        out_.append('"').append(value).append('"');
    }
    void integer(qint64 value) {
        comma();
        out_.append(QByteArray::number(value));
    }
    // Keeps six significant digits without trailing zeros: 2.25 stays 2.25, 118 stays 118, and
    // 1765000000.25 becomes 1.765e+09. Infinity and NaN have no JSON form and must not be passed.
    void real(double value) {
        comma();
        out_.append(QByteArray::number(value, 'g', 6));
    }
    void boolean(bool value) {
        comma();
        out_.append(value ? "true" : "false");
    }
    void open(char bracket) {
        comma();
        out_.append(bracket);
        first_ = true;
    }
    // Clearing first_ matters for an empty container: open() has just set it, and without the
    // reset the next key would follow the bracket with no comma.
    void close(char bracket) {
        out_.append(bracket);
        first_ = false;
    }
    // Moves the buffer out instead of copying what may be megabytes, so it has to be the last call
    // on the writer.
    QByteArray take() { return std::move(out_); }
    void reserve(qsizetype bytes) { out_.reserve(bytes); }

private:
    void comma() {
        if (!first_) {
            out_.append(',');
        }
        first_ = false;
    }

    QByteArray out_;
    bool first_ = true;
};

// Gives each lane a distinct name, which the objects keyed by role rely on. Index 0 is "drums" and
// 11 is "fx"; past the 12 named roles, 12 gives "you1" and 63 gives "you52".
QByteArray role(int i) {
    const int n = static_cast<int>(std::size(kRoles));
    return i < n ? QByteArray(kRoles[i]) : "you" + QByteArray::number(i - n + 1);
}

} // namespace

// The member defaults of SnapshotShape are this fixture, so editing a default changes it.
// libraryRoots is 0 there, which leaves the library block out.
SnapshotShape typicalShape() {
    return SnapshotShape{};
}

// Sets every field, so a changed default does not reach it; a field added to the struct would stay
// at its typical size until it is set here.
SnapshotShape heavyShape() {
    SnapshotShape shape;
    shape.songBars = 4096;
    shape.lanes = 64;
    shape.peaksPerLane = 4096;
    shape.pathSteps = 8192;
    shape.ghosts = 8192;
    shape.energySamples = 4096;
    shape.historyItems = 8192;
    shape.logLines = 200;
    shape.livePeaks = 4096;
    shape.libraryRoots = 64;
    shape.libraryNewFolders = 32;
    return shape;
}

// songBars must be above 0 whenever historyItems is, since a history bar is a remainder by it. The
// other counts may be 0 and then give empty lists, or no library block.
QByteArray snapshotJson(const SnapshotShape& shape) {
    Numbers random;
    Writer w;
    // An estimate that spares most regrowth: about nine bytes per peak (0.123456 and a comma), 160
    // per path step and 64 KB for the rest. The typical shape gives 27648 + 5120 + 65536 = 98304.
    // The buffer still grows if this falls short. The casts come first so that the products are
    // not computed in int.
    w.reserve(static_cast<qsizetype>(shape.lanes) * shape.peaksPerLane * 9 +
              static_cast<qsizetype>(shape.pathSteps) * 160 + 65536);
    w.open('{');
    w.key("cfg");
    w.open('{');
    // The comma operator evaluates left to right, so the key is written before its value. Function
    // arguments would carry no such guarantee.
    w.key("bpm"), w.real(118);
    w.key("key"), w.text("F#");
    w.key("minor"), w.boolean(false);
    w.key("profile"), w.text("pop");
    w.key("song_bars"), w.integer(shape.songBars);
    w.close('}');
    w.key("ready"), w.boolean(true);
    w.key("running"), w.boolean(true);
    w.key("bar"), w.integer(shape.songBars / 2);
    w.key("beat"), w.real(2.25);
    w.key("bpm"), w.real(118);
    w.key("beats_to_next_bar"), w.real(1.75);
    w.key("brain_bar"), w.integer(shape.songBars / 2);
    w.key("song_bars"), w.integer(shape.songBars);
    w.key("section"), w.text("verse");
    w.key("section_start"), w.integer(shape.songBars / 4);
    w.key("section_bars"), w.integer(8);

    w.key("plan");
    w.open('[');
    // One section per 8 bars, cycling through the five names: 64 bars give 8 sections, and the one
    // at bar 40 is "intro" again. The length written is 8 throughout, so songBars should be a
    // multiple of 8.
    for (int start = 0; start < shape.songBars; start += 8) {
        w.open('{');
        w.key("name"), w.text(kSections[(start / 8) % 5]);
        w.key("start"), w.integer(start);
        w.key("bars"), w.integer(8);
        w.close('}');
    }
    w.close(']');

    w.key("options");
    w.open('[');
    // The count equals the size of kMoves, which is indexed here without a remainder.
    for (int i = 0; i < 8; ++i) {
        w.open('{');
        w.key("label"), w.text(i % 3 == 0 ? "lift (Voice 2: soft)" : "drop the bass");
        w.key("move"), w.text(kMoves[i]);
        w.key("why"), w.text(i % 2 ? "Kit [DR]: more energy" : "the song wants air");
        w.key("energy"), w.real(random.unit());
        w.key("hue"), w.text("pink");
        w.key("new"), w.open('['), w.text("lead"), w.close(']');
        w.key("gone"), w.open('['), w.close(']');
        w.key("stack_after"), w.open('['), w.text("drums"), w.text("bass"), w.text("lead"),
            w.close(']');
        w.close('}');
    }
    w.close(']');
    w.key("armed"), w.integer(2);

    w.key("layers");
    w.open('{');
    for (int i = 0; i < shape.lanes; ++i) {
        // key() copies the bytes at once, so a pointer into the temporary array is enough; it
        // lives until the end of the full expression.
        w.key(role(i).constData()), w.text(role(i).toUpper());
    }
    w.close('}');

    w.key("lanes");
    w.open('[');
    for (int i = 0; i < shape.lanes; ++i) {
        w.open('{');
        w.key("role"), w.text(role(i));
        w.key("name"), w.text(role(i).toUpper());
        w.key("peaks");
        w.open('[');
        for (int p = 0; p < shape.peaksPerLane; ++p) {
            w.real(random.unit());
        }
        w.close(']');
        w.key("phase"), w.real(random.unit());
        w.key("bars"), w.real(2);
        w.key("gain_db"), w.real(-3);
        w.key("default_gain_db"), w.real(0);
        w.key("mute"), w.boolean(false);
        w.key("solo"), w.boolean(false);
        w.key("level"), w.real(random.unit());
        w.key("active"), w.boolean(true);
        // Lanes past the named roles carry these extra fields. The typical shape has 6 lanes and
        // writes none of them; the heavy one writes them for 52 of its 64.
        if (i >= 12) {
            w.key("passes"), w.integer(2);
            w.key("detected_key");
            w.open('{');
            w.key("tonic"), w.text("A");
            w.key("minor"), w.boolean(true);
            w.key("confidence"), w.real(0.8);
            w.close('}');
            w.key("stretched"), w.boolean(true);
            w.key("stretch"), w.real(1.05);
        }
        w.close('}');
    }
    w.close(']');

    w.key("map");
    w.open('{');
    w.key("path");
    w.open('[');
    for (int i = 0; i < shape.pathSteps; ++i) {
        w.open('{');
        // Spreads the steps evenly over the song: with 64 bars and 32 steps, step 31 lands on bar
        // 62. With 4096 bars and 8192 steps, two steps share each bar. Multiplying in 64 bits
        // before dividing keeps the precision without overflow.
        w.key("bar"), w.integer(static_cast<qint64>(i) * shape.songBars / shape.pathSteps);
        w.key("label"), w.text(i % 5 == 0 ? "lift (Verse 2)" : "drop the bass");
        w.key("move"), w.text(kMoves[i % 8]);
        w.key("energy"), w.real(random.unit());
        w.key("section"), w.text(kSections[i % 5]);
        w.key("step"), w.integer(i);
        w.key("substituted"), w.open('['), w.text("bass"), w.close(']');
        w.close('}');
    }
    w.close(']');
    w.key("ghosts");
    w.open('[');
    for (int i = 0; i < shape.ghosts; ++i) {
        w.open('{');
        w.key("bar"), w.integer(i);
        w.key("labels"), w.open('['), w.text("build"), w.text("break (Voice)"), w.close(']');
        w.close('}');
    }
    w.close(']');
    w.key("energy");
    w.open('[');
    for (int i = 0; i < shape.energySamples; ++i) {
        w.real(random.unit());
    }
    w.close(']');
    w.key("loop"), w.open('{'), w.key("start"), w.integer(8), w.key("bars"), w.integer(4),
        w.close('}');
    w.close('}');

    w.key("knobs");
    w.open('{');
    w.key("energy"), w.real(0.6);
    w.key("wander"), w.real(0.3);
    w.key("length"), w.real(shape.songBars);
    w.key("tone"), w.real(2);
    w.close('}');
    w.key("pads");
    w.open('[');
    for (int i = 0; i < 4; ++i) {
        w.open('{'), w.key("id"), w.integer(i), w.key("label"), w.text("PAD"), w.key("name"),
            w.text("sound"), w.close('}');
    }
    w.close(']');

    w.key("history");
    w.open('[');
    for (int i = 0; i < shape.historyItems; ++i) {
        w.open('{');
        // Wraps round the song when there are more items than bars: item 70 of a 64-bar song is at
        // bar 6.
        w.key("bar"), w.integer(i % shape.songBars);
        w.key("label"), w.text("lift (Verse 2)");
        w.key("section"), w.text(kSections[i % 5]);
        w.key("move"), w.text(kMoves[i % 8]);
        w.key("energy"), w.real(random.unit());
        w.close('}');
    }
    w.close(']');
    w.key("underruns"), w.integer(0);
    w.key("latency_ms"), w.real(11.5);
    w.key("log");
    w.open('[');
    for (int i = 0; i < shape.logLines; ++i) {
        w.text(i % 4 == 0 ? "Mira Vale [DSP]: loaded the kit (Voice 2: soft)"
                          : "render block done in 2.1 ms");
    }
    w.close(']');
    w.key("bar_flash"), w.integer(shape.songBars / 2);
    w.key("transport"), w.text("playing");
    w.key("export"), w.open('{'), w.key("state"), w.text("idle"), w.close('}');
    w.key("song_complete"), w.boolean(false);
    w.key("audio");
    w.open('{');
    w.key("inputs"), w.open('['), w.text("Built-in Mic"), w.text("USB Interface"), w.close(']');
    w.key("input"), w.text("USB Interface");
    w.key("devices"), w.open('['), w.text("Speakers"), w.text("Headphones"), w.close(']');
    w.key("device"), w.text("Speakers");
    w.key("follow_default"), w.boolean(true);
    w.close('}');
    w.key("rec");
    w.open('{');
    w.key("state"), w.text("recording");
    w.key("level"), w.real(0.4);
    w.key("passes"), w.integer(1);
    w.key("live_peaks");
    w.open('[');
    for (int i = 0; i < shape.livePeaks; ++i) {
        w.real(random.unit());
    }
    w.close(']');
    w.key("start_bar"), w.integer(8);
    w.key("elapsed_bars"), w.real(3.5);
    w.key("peaks_per_bar"), w.real(64);
    w.key("latency"), w.open('{'), w.key("input_ms"), w.real(7), w.close('}');
    w.key("next_role"), w.text("you2");
    w.close('}');
    w.key("monitor"), w.open('{'), w.key("on"), w.boolean(false), w.close('}');
    w.key("master"), w.open('{'), w.key("level"), w.real(0.7), w.key("gain_db"), w.real(-1),
        w.close('}');
    w.key("mixer");
    w.open('{');
    for (int i = 0; i < shape.lanes; ++i) {
        // The same role names as in "layers" and "lanes", so entries can be matched by name across
        // the blocks.
        w.key(role(i).constData());
        w.open('{'), w.key("gain_db"), w.real(-3), w.key("default_db"), w.real(0), w.close('}');
    }
    w.close('}');
    w.key("gain_defaults");
    w.open('{');
    for (int i = 0; i < shape.lanes; ++i) {
        w.key(role(i).constData()), w.real(-2);
    }
    w.close('}');
    w.key("review");
    w.open('{');
    w.key("active"), w.boolean(false);
    w.key("bar"), w.integer(0);
    w.key("frontier"), w.integer(shape.songBars / 2);
    // Being the last value of its object, this null is followed by close(), which puts the comma
    // flag right after raw().
    w.key("returning_bar"), w.raw("null");
    w.close('}');
    w.key("atmos");
    w.open('{');
    w.key("name"), w.text("rain");
    w.key("pack"), w.text("weather");
    w.key("fit"), w.real(0.7);
    w.key("state"), w.text("on");
    w.key("recent"), w.open('['), w.text("rain"), w.text("wind"), w.close(']');
    w.close('}');
    w.key("vocal_space"), w.open('{'), w.key("on"), w.boolean(true), w.key("dip_db"), w.real(-6),
        w.close('}');
    // With no roots the key is left out altogether, not written as an empty object. The block
    // draws no random numbers, so its presence does not alter the values elsewhere.
    if (shape.libraryRoots > 0) {
        // Writes one whole object as a value, so it must come straight after a key. The running
        // and the last job share it and differ only in their state.
        const auto job = [&w](const char* state) {
            w.open('{');
            w.key("state"), w.text(state);
            w.key("root_id"), w.integer(1);
            w.key("done"), w.integer(1200);
            w.key("total"), w.integer(5000);
            w.key("rate"), w.real(340.5);
            w.key("eta_s"), w.real(11.2);
            w.key("phase"), w.text("walk");
            w.key("roots"), w.open('['), w.integer(1), w.integer(2), w.close(']');
            w.key("started_at"), w.real(1765000000.25);
            w.close('}');
        };
        w.key("library");
        w.open('{');
        w.key("db_path"), w.text("/home/player/.local/share/Velmorin/library.db");
        w.key("pools_from_library"), w.boolean(true);
        w.key("n_roots"), w.integer(shape.libraryRoots);
        w.key("n_files"), w.integer(182000);
        w.key("n_usable"), w.integer(150000);
        w.key("job"), job("running");
        w.key("last_job"), job("done");
        w.key("last_health_at"), w.real(1765000000.5);
        w.key("auditioning"), w.integer(42);
        w.key("audition_level"), w.real(0.3);
        w.key("first_run"), w.boolean(false);
        w.key("message"), w.text("Scanning your samples");
        w.key("rebuild"), w.open('{'), w.key("state"), w.text("pending"), w.key("installed_bar"),
            w.integer(16), w.close('}');
        w.key("roots");
        w.open('[');
        for (int i = 0; i < shape.libraryRoots; ++i) {
            w.open('{');
            w.key("id"), w.integer(i + 1);
            w.key("path"), w.text("/media/player/Samples " + QByteArray::number(i));
            w.key("label"), w.text("Samples " + QByteArray::number(i));
            // Every seventh root, starting with the first, is reported as not mounted: 10 of the
            // heavy shape's 64.
            w.key("mounted"), w.boolean(i % 7 != 0);
            w.key("volume"), w.text("Drive " + QByteArray::number(i % 4));
            w.close('}');
        }
        w.close(']');
        w.key("unmounted"), w.open('['), w.text("/media/player/Old Drive"), w.close(']');
        w.key("drive_message"), w.text("One drive is not connected");
        w.key("new_folders");
        w.open('[');
        // Ids, paths and labels are formed exactly as in the "roots" list above, so both lists
        // describe the same folders. The heavy shape writes 64 times 32, or 2048, folder names.
        for (int i = 0; i < shape.libraryRoots; ++i) {
            w.open('{');
            w.key("root_id"), w.integer(i + 1);
            w.key("root"), w.text("/media/player/Samples " + QByteArray::number(i));
            w.key("label"), w.text("Samples " + QByteArray::number(i));
            w.key("folders");
            w.open('[');
            for (int f = 0; f < shape.libraryNewFolders; ++f) {
                w.text("Breaks/Dusty " + QByteArray::number(f));
            }
            w.close(']');
            w.close('}');
        }
        w.close(']');
        w.key("new_folders_message"), w.text("New folders found");
        w.key("quality");
        w.open('{');
        w.key("available"), w.boolean(true);
        w.key("source"), w.text("pack");
        w.key("pack"), w.open('{'), w.key("version"), w.text("2.1"), w.key("path"),
            w.text("/opt/scorer"), w.key("format"), w.integer(3), w.close('}');
        w.key("scored"), w.integer(90000);
        w.key("pending"), w.integer(60000);
        w.key("weeded"), w.integer(1200);
        w.key("auto"), w.boolean(true);
        w.key("job"), w.open('{'), w.key("state"), w.text("running"), w.key("done"), w.integer(100),
            w.key("total"), w.integer(600), w.key("phase"), w.text("loading"), w.close('}');
        w.close('}');
        w.close('}');
    }
    w.close('}');
    return w.take();
}

} // namespace bench
