/*
 * Reads a song intent from JSON, brings it into range and writes it out as a JSON object.
 * decodeIntent reads mood, key and feel as small records and copies their parts into the flat
 * fields of Intent; sanitizeIntent then limits the numbers. The dictionaries are built from
 * whatever the intent holds, so sanitizing has to come first if the output must be in range. Names
 * are camel case on the way in ("lengthBars") and snake case on the way out ("length_bars"), so
 * the output isn't in the form decodeIntent reads.
 */
#include "engine/wire/IntentWire.h"

#include "engine/wire/BlockReading.h"
#include "engine/wire/EngineText.h"
#include "engine/wire/GenreProfiles.h"
#include "engine/wire/Lenient.h"
#include "engine/wire/SanitizeRules.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <cmath>

namespace engine {

namespace {

// Entry 9 of noteNames() is A, so together with the minor default of Key the fallback key is "A
// minor".
constexpr qint64 defaultTonic = 9;

// A tonic: a lenient integer reduced modulo 12, else a note name.
template <class Fields> std::optional<qint64> readTonic(const Fields& f) {
    // A number is tried before a name. -1 becomes 11 and 14 becomes 2; "Bb" goes through
    // pitchClassFromName, where 11 less one gives 10.
    if (const std::optional<qint64> number = f.lenientInt("tonic")) {
        return blocks::pitchClassOf(*number);
    }
    if (const std::optional<QString> name = f.text("tonic")) {
        if (const std::optional<int> pitchClass = pitchClassFromName(*name)) {
            return *pitchClass;
        }
    }
    return std::nullopt;
}

// decodeIntent takes these values as they stand when there is no readable "mood" record; Key and
// Feel serve their records in the same way.
struct Mood {
    double bright = 0.5;
    double intense = 0.4;
};

Mood decodeMood(simdjson::dom::object json) {
    static constexpr std::array<std::string_view, 2> names{"bright", "intense"};
    const wire::Fields f(json, names);
    Mood mood;
    wire::assign(mood.bright, f.lenientDouble("bright"));
    wire::assign(mood.intense, f.lenientDouble("intense"));
    return mood;
}

struct Key {
    qint64 tonic = defaultTonic;
    bool minor = true;
};

Key decodeKey(simdjson::dom::object json) {
    static constexpr std::array<std::string_view, 2> names{"tonic", "minor"};
    const wire::Fields f(json, names);
    Key key;
    wire::assign(key.tonic, readTonic(f));
    wire::assign(key.minor, f.boolean("minor"));
    return key;
}

struct Feel {
    double swing = 0;
    double loose = 0.3;
    bool halfTime = false;
};

Feel decodeFeel(simdjson::dom::object json) {
    static constexpr std::array<std::string_view, 3> names{"swing", "loose", "halfTime"};
    const wire::Fields f(json, names);
    Feel feel;
    wire::assign(feel.swing, f.lenientDouble("swing"));
    wire::assign(feel.loose, f.lenientDouble("loose"));
    wire::assign(feel.halfTime, f.boolean("halfTime"));
    return feel;
}

// x to three decimals, halves away from zero.
double r3(double x) {
    // 0.0625 becomes 62.5, rounds to 63 and gives 0.063.
    return std::round(x * 1000.0) / 1000.0;
}

bool inTempoRange(double bpm) {
    // NaN fails both comparisons and so counts as out of range, which lets sanitizeIntent replace
    // it like any other bad tempo.
    return bpm >= 20 && bpm <= 400;
}

} // namespace

// The lanes intentWireDictionary writes. An intent's palette may hold other names, taken as sent,
// but they don't reach that output.
const QStringList& paletteLanes() {
    static const QStringList lanes{QStringLiteral("drums"),  QStringLiteral("bass"),
                                   QStringLiteral("chords"), QStringLiteral("pads"),
                                   QStringLiteral("lead"),   QStringLiteral("vocal")};
    return lanes;
}

// Indexed by pitch class, so the order must not change. Each pitch class has one spelling: a key
// sent as "A#" is 10 and reads back as B♭.
const std::array<QString, 12>& noteNames() {
    static const std::array<QString, 12> names{
        QStringLiteral("C"),       QStringLiteral("C\u266F"), QStringLiteral("D"),
        QStringLiteral("E\u266D"), QStringLiteral("E"),       QStringLiteral("F"),
        QStringLiteral("F\u266F"), QStringLiteral("G"),       QStringLiteral("A\u266D"),
        QStringLiteral("A"),       QStringLiteral("B\u266D"), QStringLiteral("B")};
    return names;
}

QMap<QString, bool> Intent::defaultPalette() {
    // Built once; every intent shares it until its palette changes.
    static const QMap<QString, bool> palette = [] {
        QMap<QString, bool> lanes;
        for (const QString& lane : paletteLanes()) {
            // Every lane but the vocal starts switched on. intentWireDictionary repeats this rule
            // for lanes missing from a palette, so the two have to change together.
            lanes.insert(lane, lane != QLatin1String("vocal"));
        }
        return lanes;
    }();
    return palette;
}

QString Intent::keyName() const {
    // Reducing here keeps the index within 0..11 even for an intent that hasn't been sanitized: a
    // tonic of -3 picks entry 9.
    const QString& note = noteNames()[static_cast<std::size_t>(blocks::pitchClassOf(tonic))];
    return note + (minor ? QStringLiteral(" minor") : QStringLiteral(" major"));
}

SeedDetected decodeSeedDetected(simdjson::dom::object json) {
    static constexpr std::array<std::string_view, 4> names{"tonic", "minor", "bpm", "confidence"};
    const wire::Fields f(json, names);
    SeedDetected detected;
    // These stay optional and get no defaults, so an unknown value remains unknown and
    // seedWireDictionary can write it as null.
    detected.tonic = readTonic(f);
    detected.minor = f.boolean("minor");
    detected.bpm = f.lenientDouble("bpm");
    detected.confidence = f.lenientDouble("confidence");
    return detected;
}

SeedInfo decodeSeedInfo(simdjson::dom::object json) {
    // No label is read from the message; seedDisplayLabel works from the path when none is set.
    static constexpr std::array<std::string_view, 4> names{"path", "detected", "useAsLayer",
                                                           "recorded"};
    const wire::Fields f(json, names);
    SeedInfo seed;
    wire::assign(seed.path, f.text("path"));
    seed.detected = f.record("detected", decodeSeedDetected);
    wire::assign(seed.useAsLayer, f.boolean("useAsLayer"));
    wire::assign(seed.recorded, f.boolean("recorded"));
    return seed;
}

Intent decodeIntent(simdjson::dom::object json) {
    static constexpr std::array<std::string_view, 11> names{
        "text",       "genre",     "profile", "mood", "key", "bpm",
        "lengthBars", "energyArc", "palette", "feel", "seed"};
    const wire::Fields f(json, names);
    Intent intent;
    wire::assign(intent.text, f.text("text"));
    wire::assign(intent.genre, f.text("genre"));
    // The genre has to be read before this point, because a missing profile is looked up from it:
    // "electronic_bass" gives "zelkor", and a genre outside the table gives "tzok". A profile that
    // was sent is kept whatever the genre.
    if (std::optional<QString> profile = f.text("profile")) {
        intent.profile = std::move(*profile);
    } else {
        intent.profile = builtInGenreProfile(intent.genre).value_or(QStringLiteral("tzok"));
    }
    const Mood mood = f.record("mood", decodeMood).value_or(Mood{});
    intent.bright = mood.bright;
    intent.intense = mood.intense;
    const Key key = f.record("key", decodeKey).value_or(Key{});
    intent.tonic = key.tonic;
    intent.minor = key.minor;
    wire::assign(intent.bpm, f.lenientDouble("bpm"));
    wire::assign(intent.lengthBars, f.lenientInt("lengthBars"));
    wire::assign(intent.energyArc, f.realList("energyArc"));
    // The lanes sent are laid over those the intent already has instead of replacing them:
    // {"vocal":true} switches the vocal on and leaves the other lanes alone. One value that isn't
    // a Boolean makes readBooleanMap give nothing, and then no lane changes.
    if (const std::optional<simdjson::dom::element> value = f.value("palette")) {
        if (const std::optional<QMap<QString, bool>> lanes = blocks::readBooleanMap(*value)) {
            for (auto lane = lanes->cbegin(); lane != lanes->cend(); ++lane) {
                intent.palette.insert(lane.key(), lane.value());
            }
        }
    }
    const Feel feel = f.record("feel", decodeFeel).value_or(Feel{});
    intent.swing = feel.swing;
    intent.loose = feel.loose;
    intent.halfTime = feel.halfTime;
    intent.seed = f.record("seed", decodeSeedInfo);
    return intent;
}

void sanitizeIntent(Intent& intent) {
    intent.bright = wire::unitValue(intent.bright);
    intent.intense = wire::unitValue(intent.intense);
    // A decoded tonic is already within 0..11 and isn't changed by a second reduction; this covers
    // a tonic set in code.
    intent.tonic = blocks::pitchClassOf(intent.tonic);
    if (!inTempoRange(intent.bpm)) {
        // A tempo out of range is replaced, not moved to the nearest end: 500 gives 90, not 400.
        intent.bpm = 90;
    }
    intent.lengthBars = wire::clampInt(intent.lengthBars, 1, 4096);
    // The cut comes first, so the loop only works on the points that stay.
    wire::keepFirst(intent.energyArc, 64);
    for (double& energy : intent.energyArc) {
        energy = wire::unitValue(energy);
    }
    intent.swing = wire::unitValue(intent.swing);
    intent.loose = wire::unitValue(intent.loose);
    if (intent.seed && intent.seed->detected) {
        SeedDetected& detected = *intent.seed->detected;
        if (detected.bpm && !inTempoRange(*detected.bpm)) {
            // Dropped rather than replaced by 90, which would pass for a measured tempo. The
            // output then holds null.
            detected.bpm.reset();
        }
        wire::unitPresent(detected.confidence);
        if (detected.tonic) {
            detected.tonic = blocks::pitchClassOf(*detected.tonic);
        }
    }
}

QJsonObject seedWireDictionary(const SeedInfo& seed) {
    QJsonValue detected = QJsonValue::Null;
    if (seed.detected) {
        // Keeps an unknown value apart from a real zero or false: a missing tonic is written as
        // null, while 0 means C.
        const auto orNull = [](const auto& value) {
            return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
        };
        detected = QJsonObject{{QStringLiteral("tonic"), orNull(seed.detected->tonic)},
                               {QStringLiteral("minor"), orNull(seed.detected->minor)},
                               {QStringLiteral("bpm"), orNull(seed.detected->bpm)},
                               {QStringLiteral("confidence"), orNull(seed.detected->confidence)}};
    }
    // Whether the seed was recorded, and its label, aren't written; they only serve
    // seedDisplayLabel.
    return QJsonObject{{QStringLiteral("path"), seed.path},
                       {QStringLiteral("use_as_layer"), seed.useAsLayer},
                       {QStringLiteral("detected"), detected}};
}

QJsonObject intentWireDictionary(const Intent& intent) {
    QJsonArray arc;
    for (const double energy : intent.energyArc) {
        // Rounding affects the output only, and the intent keeps its full precision. The tempo
        // below is written unrounded.
        arc.append(r3(energy));
    }
    QJsonObject palette;
    for (const QString& lane : paletteLanes()) {
        // Walking the fixed lane list gives the output the same six entries for any palette.
        palette.insert(lane, intent.palette.value(lane, lane != QLatin1String("vocal")));
    }
    // Each key is present for every intent; a missing seed is written as null instead of being
    // left out.
    return QJsonObject{
        {QStringLiteral("text"), intent.text},
        {QStringLiteral("genre"), intent.genre},
        {QStringLiteral("profile"), intent.profile},
        {QStringLiteral("mood"), QJsonObject{{QStringLiteral("bright"), r3(intent.bright)},
                                             {QStringLiteral("intense"), r3(intent.intense)}}},
        {QStringLiteral("key"), QJsonObject{{QStringLiteral("tonic"), intent.tonic},
                                            {QStringLiteral("minor"), intent.minor}}},
        {QStringLiteral("bpm"), intent.bpm},
        {QStringLiteral("length_bars"), intent.lengthBars},
        {QStringLiteral("energy_arc"), arc},
        {QStringLiteral("palette"), palette},
        {QStringLiteral("feel"), QJsonObject{{QStringLiteral("swing"), r3(intent.swing)},
                                             {QStringLiteral("loose"), r3(intent.loose)},
                                             {QStringLiteral("half_time"), intent.halfTime}}},
        {QStringLiteral("seed"),
         intent.seed ? QJsonValue(seedWireDictionary(*intent.seed)) : QJsonValue(QJsonValue::Null)},
    };
}

QString seedDisplayLabel(const SeedInfo& seed) {
    // This comes before the label and the path, so a recorded seed shows the fixed text even when
    // it has a label.
    if (seed.recorded) {
        return QStringLiteral("RECORDED SEED");
    }
    // An empty label counts as none and falls through to the file name.
    if (seed.label && !seed.label->isEmpty()) {
        return *seed.label;
    }
    // Recorded and copied seeds are named after their time stamp:
    // yyyyMMdd-HHmmss-zzz-<name>.
    static const QRegularExpression stamp(QStringLiteral("^[0-9]{8}-[0-9]{6}-[0-9]{3}-"));
    const QString fileName = blocks::lastPathComponent(seed.path);
    const QRegularExpressionMatch match = stamp.match(fileName);
    // The stamp takes 8 + 1 + 6 + 1 + 3 + 1 = 20 characters, so a stamped file name loses its
    // first 20 and keeps the rest with its extension. The pattern is anchored at the start, so
    // digits of that shape further in are left alone.
    return match.hasMatch() ? fileName.mid(match.capturedLength()) : fileName;
}

} // namespace engine
