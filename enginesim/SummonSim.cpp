// The engine's SUMMON side of the simulated song.

#include "SummonSim.h"

#include "Song.h"
#include "Wav.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QRegularExpression>
#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace enginesim {

namespace {

// Upper limit of a seed recording: advance stops it on reaching this many bars, and
// finishRecording cuts any overshoot back to it.
constexpr int kRecordBars = 8;
constexpr int kSeedRate = 22050;

// Indexed by semitones above C. Only sharps appear, so a key given as Eb is stored and shown as
// D#.
const char* const kKeyNames[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};

// What this engine knows of each genre: its sound profile, tempo, mood, lanes and usual key.
struct GenreRow {
    const char* id;
    // The profile often equals the id but need not, so the two are kept and sent separately.
    const char* profile;
    double bpm;
    double bright;
    double intense;
    const char* lanes; // space separated
    // Semitones above C, an index into kKeyNames: 5 is F.
    int tonic;
    bool minor;
    const char* words; // words that name it, space separated ("_" joins two words)
};

// Order decides between genres. read takes the first row with a matching word, not the first word
// in the text, so "ambient house" is read as house because that row stands earlier.
const GenreRow kGenres[] = {
    {"electronic_bass", "zelkor", 140, 0.25, 0.72, "drums bass chords pads lead", 2, true,
     "dubstep electronic bass_music"},
    {"rnb", "rnb", 92, 0.5, 0.4, "drums bass chords pads lead vocal", 5, true, "rnb r&b"},
    {"glitch_pop", "glitch_pop", 120, 0.68, 0.62, "drums bass chords lead vocal", 4, false,
     "glitch_pop glitch glitchy"},
    {"lofi", "lofi", 80, 0.42, 0.2, "drums bass chords pads", 2, true, "lofi lo-fi"},
    {"trap", "trap", 140, 0.25, 0.75, "drums bass chords lead", 1, true, "trap"},
    {"house", "house", 124, 0.7, 0.65, "drums bass chords pads lead", 0, true, "house"},
    {"ambient", "ambient", 70, 0.6, 0.1, "chords pads lead", 7, false, "ambient drone"},
    {"cinematic", "cinematic", 100, 0.3, 0.55, "drums bass chords pads lead", 2, true,
     "cinematic film epic"},
    {"drum_and_bass", "drum_and_bass", 174, 0.4, 0.85, "drums bass chords pads lead", 5, true,
     "dnb jungle drum_and_bass drum_&_bass"},
    {"soul", "soul", 96, 0.6, 0.45, "drums bass chords lead vocal", 10, false, "soul"},
    {"indie", "indie", 110, 0.6, 0.5, "drums bass chords lead vocal", 4, false, "indie"},
    // Last, so that "glitch pop" is glitch pop.
    {"vocal_pop_lofi", "tzok", 90, 0.55, 0.35, "drums bass chords pads lead vocal", 9, true,
     "pop vocal"},
};

// The complete set of lane names that a palette may hold. paletteOf and the "no drums" step in
// read both check names against it, so a new lane has to be added here to be understood.
const QStringList& paletteLanes() {
    static const QStringList lanes{QStringLiteral("drums"),  QStringLiteral("bass"),
                                   QStringLiteral("chords"), QStringLiteral("pads"),
                                   QStringLiteral("lead"),   QStringLiteral("vocal")};
    return lanes;
}

// The double modulo keeps the index within 0 to 11 even for a negative tonic: -1 becomes 11, which
// is B.
QString keyText(int tonic, bool minor) {
    return QString::fromLatin1(kKeyNames[((tonic % 12) + 12) % 12]) +
           (minor ? QStringLiteral(" minor") : QStringLiteral(" major"));
}

// Turns a note name into semitones above C. The letter must be A to G in either case, as it
// indexes the table directly. The accidental must be exactly one sharp or flat sign; other text
// counts as natural. The wrap handles the ends of the octave: Cb is 0 - 1 and becomes 11, B# is 11
// + 1 and becomes 0.
int tonicOf(const QString& letter, const QString& accidental) {
    static const int natural[] = {9, 11, 0, 2, 4, 5, 7}; // A..G
    int tonic = natural[letter.at(0).toUpper().unicode() - 'A'];
    if (accidental == u"#" || accidental == u"\u266f") {
        ++tonic;
    } else if (accidental == u"b" || accidental == u"\u266d") {
        --tonic;
    }
    return ((tonic % 12) + 12) % 12;
}

// Writes an entry for each known lane, true or false, so a reader never has to tell "off" from
// "missing". Names outside paletteLanes are dropped.
QJsonObject paletteOf(const QString& lanes) {
    const QStringList on = lanes.split(u' ', Qt::SkipEmptyParts);
    QJsonObject palette;
    for (const QString& lane : paletteLanes()) {
        palette.insert(lane, on.contains(lane));
    }
    return palette;
}

// One entry of the "understood" list: which intent field was set, to what, and the words of the
// text that led to it.
QJsonObject item(const QString& field, const QJsonValue& value, const QString& from) {
    return QJsonObject{{QStringLiteral("field"), field},
                       {QStringLiteral("value"), value},
                       {QStringLiteral("from"), from}};
}

// FNV-1a over the UTF-8 bytes: the same guess for the same name on every run.
quint32 nameHash(const QString& text) {
    quint32 hash = 2166136261u;
    for (const char byte : text.toUtf8()) {
        // The cast to an unsigned byte matters where char is signed: a byte above 127 would
        // otherwise be sign-extended and flip the upper 24 bits too. The multiplication is meant
        // to wrap at 32 bits.
        hash = (hash ^ static_cast<quint8>(byte)) * 16777619u;
    }
    return hash;
}

// A short melody over the key's triad, one note a beat, each fading out.
QByteArray seedSound(double seconds, double bpm, int tonic, bool minor) {
    const int frames = static_cast<int>(std::clamp(seconds, 0.5, 120.0) * kSeedRate);
    const double beat = 60.0 / std::max(bpm, 20.0);
    const int steps[] = {0, minor ? 3 : 4, 7, 12, 7, minor ? 3 : 4};
    QByteArray samples;
    samples.reserve(frames * 2);
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kSeedRate;
        // The whole beats elapsed pick the note, and the remainder drives its fade. At 120 bpm a
        // beat lasts 0.5 s, so t = 1.7 falls in note 3, 0.2 s after its start.
        const int note = static_cast<int>(t / beat);
        const double since = t - note * beat;
        const int semitone = 57 + tonic + steps[note % 6]; // around A3
        const double frequency = 440.0 * std::pow(2.0, (semitone - 69) / 12.0);
        // Each note starts at half of full scale and falls by a factor of e^-3 over its beat, to
        // about 0.025, so the next note enters over near silence at any tempo.
        const double level = 0.5 * std::exp(-3.0 * since / beat);
        const auto value = static_cast<qint16>(
            std::lround(32767 * level * std::sin(2 * std::numbers::pi * frequency * t)));
        // Low byte first, as WAV data requires. Writing the bytes one by one makes the result
        // independent of the machine's byte order.
        samples.append(static_cast<char>(value & 0xff));
        samples.append(static_cast<char>((value >> 8) & 0xff));
    }
    return pcm16Wav(samples, kSeedRate, 1);
}

} // namespace

SummonSim::SummonSim(Song& song)
    : song_(song) {}

// Returns a reply for the actions handled here and no value for the rest, including "rec" when no
// seed is being recorded or its value isn't "stop".
std::optional<ActionReply> SummonSim::act(const QString& name, const QJsonValue& value) {
    const bool summonAction = name == u"summon" || name == u"seed";
    // A non-zero missingStatus_ makes the simulation answer as an engine that lacks summon and
    // seed, with 405 or an unknown action error. configure still works in that mode.
    if (summonAction && missingStatus_ != 0) {
        return ActionReply{
            missingStatus_,
            QJsonObject{{QStringLiteral("ok"), false},
                        {QStringLiteral("error"), missingStatus_ == 405
                                                      ? QStringLiteral("method not allowed")
                                                      : QStringLiteral("unknown action ") + name}}};
    }
    if (name == u"summon") {
        return summon(value);
    }
    if (name == u"configure") {
        return configure(value);
    }
    if (name == u"seed") {
        return seed(value);
    }
    // This reply only confirms the stop. The recorded seed itself goes out through
    // takeFinishedRecording, as the answer to the earlier "record" request.
    if (name == u"rec" && recording_ && value.toString() == u"stop") {
        finishRecording();
        return ActionReply{200, QJsonObject{{QStringLiteral("ok"), true},
                                            {QStringLiteral("stopped"), QStringLiteral("seed")}}};
    }
    return std::nullopt;
}

// One action with three forms, told apart by the object's keys: only "open" shows or hides the
// panel state, only "text" is parsed without touching the song, and anything else is an intent to
// land.
ActionReply SummonSim::summon(const QJsonValue& value) {
    const QJsonObject object = value.toObject();
    if (!value.isObject()) {
        return {400,
                QJsonObject{{QStringLiteral("ok"), false},
                            {QStringLiteral("error"), QStringLiteral("summon expects an object")}}};
    }
    if (object.contains(QStringLiteral("open")) && object.size() == 1) {
        open_ = object.value(QStringLiteral("open")).toBool();
        return {200, QJsonObject{{QStringLiteral("ok"), true}, {QStringLiteral("open"), open_}}};
    }
    // The size test is essential: a full intent, such as the one read returns, also has a "text"
    // key and must go to land instead of being parsed again.
    if (object.contains(QStringLiteral("text")) && object.size() == 1) {
        return read(object.value(QStringLiteral("text")).toString());
    }
    return land(object);
}

// Gives the last intent taken by the song, or one built from the song's own key, tempo and length
// if none has been taken. read starts from it, so whatever a text doesn't mention keeps its
// present value.
QJsonObject SummonSim::currentIntent() const {
    if (intent_) {
        return *intent_;
    }
    const int tonic = tonicOf(song_.key_.left(1), song_.key_.mid(1));
    return QJsonObject{
        {QStringLiteral("text"), QString()},
        {QStringLiteral("genre"), QStringLiteral("vocal_pop_lofi")},
        {QStringLiteral("profile"), QStringLiteral("tzok")},
        {QStringLiteral("mood"),
         QJsonObject{{QStringLiteral("bright"), 0.5}, {QStringLiteral("intense"), 0.4}}},
        {QStringLiteral("key"),
         QJsonObject{{QStringLiteral("tonic"), tonic}, {QStringLiteral("minor"), song_.minor_}}},
        {QStringLiteral("bpm"), song_.bpm_},
        {QStringLiteral("length_bars"), song_.songBars_},
        {QStringLiteral("energy_arc"), QJsonArray{}},
        {QStringLiteral("palette"), paletteOf(QStringLiteral("drums bass chords pads lead"))},
        {QStringLiteral("feel"), QJsonObject{{QStringLiteral("swing"), 0},
                                             {QStringLiteral("loose"), 0.3},
                                             {QStringLiteral("half_time"), false}}},
        {QStringLiteral("seed"), QJsonValue::Null}};
}

// Turns a free text into an intent and a report of how it was understood. The song's music is not
// changed; the caller sends the intent back through summon to land it. Steps run from general to
// specific: the genre fills in defaults first, and explicit tempo, key, mood and lane words then
// overwrite them.
ActionReply SummonSim::read(const QString& text) {
    QJsonObject intent = currentIntent();
    intent.insert(QStringLiteral("text"), text);
    QJsonArray understood;
    QStringList used;
    const QString lower = text.toLower();

    // Genre: the first genre a word names.
    const GenreRow* genre = nullptr;
    for (const GenreRow& row : kGenres) {
        for (const QString& word : QString::fromLatin1(row.words).split(u' ')) {
            // In the table an underscore joins the words of one phrase, because a space separates
            // the alternatives.
            const QString phrase = QString(word).replace(u'_', u' ');
            // A hyphen or ampersand next to the phrase blocks a match just as a letter does. "trap
            // house" therefore names trap, while "trap-house" names neither genre.
            const QRegularExpression pattern(QStringLiteral("(^|[^a-z&-])") +
                                             QRegularExpression::escape(phrase) +
                                             QStringLiteral("($|[^a-z&-])"));
            if (!genre && pattern.match(lower).hasMatch()) {
                genre = &row;
                // Phrases are marked as used word by word, because the final check for ignored
                // words compares single words.
                used << phrase.split(u' ');
                understood.append(
                    item(QStringLiteral("genre"), QString::fromLatin1(row.id), phrase));
            }
        }
    }
    QJsonObject mood = intent.value(QStringLiteral("mood")).toObject();
    QJsonObject key = intent.value(QStringLiteral("key")).toObject();
    // Genre values go in before the explicit ones: "house 128 bpm" first sets 124 and the tempo
    // step below then replaces it with 128.
    if (genre) {
        intent.insert(QStringLiteral("genre"), QString::fromLatin1(genre->id));
        intent.insert(QStringLiteral("profile"), QString::fromLatin1(genre->profile));
        intent.insert(QStringLiteral("bpm"), genre->bpm);
        intent.insert(QStringLiteral("palette"), paletteOf(QString::fromLatin1(genre->lanes)));
        mood.insert(QStringLiteral("bright"), genre->bright);
        mood.insert(QStringLiteral("intense"), genre->intense);
    }

    // Tempo: "124 bpm".
    const QRegularExpressionMatch tempo =
        QRegularExpression(QStringLiteral("(\\d{2,3})\\s*bpm")).match(lower);
    if (tempo.hasMatch()) {
        const int bpm = tempo.captured(1).toInt();
        // A tempo outside 40 to 240 is left alone, and its words aren't marked as used. "300 bpm"
        // thus keeps the old tempo and shows up among the ignored words.
        if (bpm >= 40 && bpm <= 240) {
            intent.insert(QStringLiteral("bpm"), bpm);
            understood.append(item(QStringLiteral("bpm"), bpm, tempo.captured(0)));
            used << tempo.captured(1) << QStringLiteral("bpm");
        }
    }

    // Length: "32 bars".
    const QRegularExpressionMatch length =
        QRegularExpression(QStringLiteral("(\\d{1,4})\\s*bars?\\b")).match(lower);
    if (length.hasMatch()) {
        // Unlike the tempo, a length out of range is clamped: "2 bars" gives 4, while the report
        // still quotes "2 bars" as its source.
        const int bars = std::clamp(length.captured(1).toInt(), 4, 4096);
        intent.insert(QStringLiteral("length_bars"), bars);
        understood.append(item(QStringLiteral("length_bars"), bars, length.captured(0)));
        used << length.captured(1) << QStringLiteral("bars") << QStringLiteral("bar");
    }

    // Key: "C minor", "F#m", or "in Eb".
    QString keySource = QStringLiteral("text");
    QString keyCaption;
    // Matched against the original text, not the lower-cased one, because the capital separates a
    // note from the article "a". The final lookahead keeps "Emo" from being read as E minor.
    QRegularExpressionMatch keyMatch =
        QRegularExpression(
            QStringLiteral("\\b([A-G])(#|b|\u266f|\u266d)?\\s*(minor|major|min|maj|m)"
                           "(?![a-z])"))
            .match(text);
    // The looser "in Eb" form is tried only when no key with a mode was found.
    if (!keyMatch.hasMatch()) {
        keyMatch =
            QRegularExpression(QStringLiteral("\\bin ([A-G])(#|b|\u266f|\u266d)?(?![A-Za-z])"))
                .match(text);
    }
    if (keyMatch.hasMatch()) {
        const int tonic = tonicOf(keyMatch.captured(1), keyMatch.captured(2));
        // The second pattern has just two groups, so a third capture exists only for the first.
        // Without a mode the key is taken as major: "in Eb" gives Eb major.
        const QString mode = keyMatch.lastCapturedIndex() >= 3 ? keyMatch.captured(3) : QString();
        const bool minor = mode == u"m" || mode.startsWith(QStringLiteral("min"));
        key = QJsonObject{{QStringLiteral("tonic"), tonic}, {QStringLiteral("minor"), minor}};
        understood.append(
            item(QStringLiteral("key"), keyText(tonic, minor), keyMatch.captured(0).trimmed()));
        // The match is split as the word list will be: "C minor" marks "c" and "minor", while
        // "F#m" stays the single word "f#m".
        used << keyMatch.captured(0).trimmed().toLower().split(u' ') << QStringLiteral("in");
    } else if (genre) {
        key = QJsonObject{{QStringLiteral("tonic"), genre->tonic},
                          {QStringLiteral("minor"), genre->minor}};
        keySource = QStringLiteral("genre_default");
        keyCaption = keyText(genre->tonic, genre->minor) + QStringLiteral(" \u2014 usual for ") +
                     QString::fromLatin1(genre->id).replace(u'_', u' ');
    }

    // Mood and feel words.
    struct Word {
        const char* word;
        const char* field;
        double value;
    };
    // Order matters when a text has two words for one field, because the later row overwrites the
    // earlier. "happy sad" gives a brightness of 0.8, as "happy" stands after "sad", though both
    // are reported as understood.
    static const Word kWords[] = {
        {"dark", "mood.bright", 0.25},  {"moody", "mood.bright", 0.3},
        {"sad", "mood.bright", 0.2},    {"bright", "mood.bright", 0.8},
        {"happy", "mood.bright", 0.8},  {"sunny", "mood.bright", 0.85},
        {"heavy", "mood.intense", 0.8}, {"intense", "mood.intense", 0.85},
        {"hard", "mood.intense", 0.8},  {"energetic", "mood.intense", 0.75},
        {"calm", "mood.intense", 0.2},  {"chill", "mood.intense", 0.2},
        {"soft", "mood.intense", 0.25}, {"mellow", "mood.intense", 0.25},
        {"swing", "feel.swing", 0.6},   {"swung", "feel.swing", 0.6},
        {"tight", "feel.loose", 0.1},   {"loose", "feel.loose", 0.7},
    };
    QJsonObject feel = intent.value(QStringLiteral("feel")).toObject();
    // Sharp and flat signs, ampersands and hyphens are kept inside words, so that "f#m", "r&b" and
    // "half-time" survive as single entries and can be matched against the used list.
    const QStringList words = lower.split(
        QRegularExpression(QStringLiteral("[^a-z0-9#&\u266f\u266d-]+")), Qt::SkipEmptyParts);
    for (const Word& entry : kWords) {
        const QString word = QString::fromLatin1(entry.word);
        if (!words.contains(word)) {
            continue;
        }
        const QString field = QString::fromLatin1(entry.field);
        const QString member = field.section(u'.', 1);
        (field.startsWith(QStringLiteral("mood")) ? mood : feel).insert(member, entry.value);
        understood.append(item(field, entry.value, word));
        used << word;
    }
    if (words.contains(QStringLiteral("half-time")) || words.contains(QStringLiteral("halftime"))) {
        feel.insert(QStringLiteral("half_time"), true);
        understood.append(
            item(QStringLiteral("feel.half_time"), true, QStringLiteral("half-time")));
        used << QStringLiteral("half-time") << QStringLiteral("halftime");
    }
    // "no drums", "with vocals".
    QJsonObject palette = intent.value(QStringLiteral("palette")).toObject();
    // Looks at neighbouring pairs only: "no drums and bass" switches off the drums and leaves the
    // bass alone. The signed index with i + 1 also makes empty and one-word texts skip the loop.
    for (qsizetype i = 0; i + 1 < words.size(); ++i) {
        QString lane = words.at(i + 1);
        // Drops a plural "s" only when the word isn't already a lane: "vocals" becomes "vocal",
        // while "drums" and "pads" stay as they are.
        if (lane.endsWith(u's') && !paletteLanes().contains(lane)) {
            lane.chop(1);
        }
        if (!paletteLanes().contains(lane)) {
            continue;
        }
        if (words.at(i) == u"no" || words.at(i) == u"without" || words.at(i) == u"with") {
            const bool on = words.at(i) == u"with";
            palette.insert(lane, on);
            understood.append(
                item(QStringLiteral("palette.") + lane, on, words.at(i) + u' ' + words.at(i + 1)));
            used << words.at(i) << words.at(i + 1);
        }
    }
    // QJsonObject hands out copies of its nested objects, so the edited parts must be put back or
    // the changes would be lost.
    intent.insert(QStringLiteral("mood"), mood);
    intent.insert(QStringLiteral("key"), key);
    intent.insert(QStringLiteral("feel"), feel);
    intent.insert(QStringLiteral("palette"), palette);

    static const QStringList kQuiet{
        QStringLiteral("a"),   QStringLiteral("an"),    QStringLiteral("the"),
        QStringLiteral("and"), QStringLiteral("at"),    QStringLiteral("in"),
        QStringLiteral("of"),  QStringLiteral("track"), QStringLiteral("song")};
    QJsonArray ignored;
    // What no step used and isn't a mere filler word is reported back, once per occurrence, so the
    // user can see which words had no effect.
    for (const QString& word : words) {
        if (!used.contains(word) && !kQuiet.contains(word)) {
            ignored.append(word);
        }
    }
    QJsonArray unsure;
    if (!genre) {
        unsure.append(QStringLiteral("genre"));
    }

    QJsonObject parse{{QStringLiteral("understood"), understood},
                      {QStringLiteral("unsure"), unsure},
                      {QStringLiteral("ignored"), ignored},
                      {QStringLiteral("text"), text},
                      {QStringLiteral("key_source"), keySource}};
    if (!keyCaption.isEmpty()) {
        parse.insert(QStringLiteral("key_caption"), keyCaption);
    }
    // Kept until the next read so that writeInto can publish it with each snapshot.
    parse_ = parse;
    song_.log(QStringLiteral("read \u201c%1\u201d").arg(text.left(60)));
    return {200, QJsonObject{{QStringLiteral("ok"), true},
                             {QStringLiteral("parse"), parse},
                             {QStringLiteral("intent"), intent}}};
}

// Applies the intent at once if the song has no steps and isn't playing. Otherwise it waits for
// the next bar line, so key and tempo don't change in the middle of a bar.
ActionReply SummonSim::land(const QJsonObject& intent) {
    const bool fresh = song_.history_.isEmpty() && song_.transport_ != u"playing";
    if (fresh) {
        takeIntent(intent);
        pending_.reset();
        return {200, QJsonObject{{QStringLiteral("ok"), true}, {QStringLiteral("landed"), true}}};
    }
    // Only one intent can wait: a second one sent before the bar line replaces the first.
    pending_ = intent;
    return {200, QJsonObject{{QStringLiteral("ok"), true},
                             {QStringLiteral("landing"), QStringLiteral("next_bar")},
                             {QStringLiteral("at_bar"), song_.bar() + 1}}};
}

// Must be called at each bar line, as it is what lands a waiting intent. The copy is needed
// because the reset destroys the stored one.
void SummonSim::onBarLine() {
    if (pending_) {
        const QJsonObject intent = *pending_;
        pending_.reset();
        takeIntent(intent);
    }
}

// Copies an intent into the song. Missing or out-of-range values leave the song's own in place, so
// a partial intent is fine, but it is stored whole as the base for the next read.
void SummonSim::takeIntent(const QJsonObject& intent) {
    intent_ = intent;
    const double bpm = intent.value(QStringLiteral("bpm")).toDouble(song_.bpm_);
    if (bpm >= 20 && bpm <= 400) {
        song_.bpm_ = bpm;
    }
    const QJsonObject key = intent.value(QStringLiteral("key")).toObject();
    if (key.value(QStringLiteral("tonic")).isDouble()) {
        song_.key_ = QString::fromLatin1(
            kKeyNames[((key.value(QStringLiteral("tonic")).toInt() % 12) + 12) % 12]);
    }
    if (key.value(QStringLiteral("minor")).isBool()) {
        song_.minor_ = key.value(QStringLiteral("minor")).toBool();
    }
    const int bars = intent.value(QStringLiteral("length_bars")).toInt(song_.songBars_);
    if (bars != song_.songBars_ && bars >= 4 && bars <= 4096) {
        // The song may not end at or before the frontier. With the frontier at 40, a request for
        // 32 bars gives 41.
        song_.songBars_ = std::max(bars, song_.frontier_ + 1);
        song_.rebuildPlan();
    }
    if (intent.value(QStringLiteral("profile")).isString()) {
        profile_ = intent.value(QStringLiteral("profile")).toString();
    }
    // The old arc is dropped even if the new intent has none, which makes arcEnergyAt return no
    // value. Entries that aren't numbers count as 0.
    arc_.clear();
    for (const QJsonValue& energy : intent.value(QStringLiteral("energy_arc")).toArray()) {
        arc_.append(std::clamp(energy.toDouble(), 0.0, 1.0));
    }
    // Called after key, tempo, length, profile and arc are all set, so the options are refreshed
    // once against the finished state.
    song_.refreshOptions();
    song_.log(QStringLiteral("summoned %1 in %2 at %3 bpm")
                  .arg(intent.value(QStringLiteral("genre")).toString(),
                       song_.key_ + (song_.minor_ ? QStringLiteral("m") : QString()))
                  .arg(song_.bpm_));
}

// Energy the landed intent asks for at this bar, or no value when it has no arc.
std::optional<double> SummonSim::arcEnergyAt(int bar) const {
    if (arc_.isEmpty() || song_.songBars_ <= 0) {
        return std::nullopt;
    }
    // With exactly one arc entry per planned section, each entry belongs to its section, however
    // long that is. A bar outside all the sections takes the last entry.
    if (song_.plan_.size() == arc_.size()) {
        for (qsizetype i = 0; i < song_.plan_.size(); ++i) {
            const auto& section = song_.plan_.at(i);
            if (bar >= section.start && bar < section.start + section.bars) {
                return arc_.at(i);
            }
        }
        return arc_.last();
    }
    // Otherwise the entries are spread evenly over the song: with 5 entries and 64 bars, bar 40
    // gives 40 * 5 / 64 = 3, the fourth entry. The clamp covers bars before the start or past the
    // end.
    const qsizetype index = std::clamp<qsizetype>(
        static_cast<qsizetype>(bar) * arc_.size() / song_.songBars_, 0, arc_.size() - 1);
    return arc_.at(index);
}

// Sets single values directly and at once, even while playing, unlike land. Fields that are
// missing or out of range are passed over, and the reply is ok either way.
ActionReply SummonSim::configure(const QJsonValue& value) {
    const QJsonObject object = value.toObject();
    // The default of 0 lies below the accepted range, so an absent tempo and an invalid one take
    // the same path. song_bars below works alike.
    const double bpm = object.value(QStringLiteral("bpm")).toDouble(0);
    if (bpm >= 20 && bpm <= 400) {
        song_.bpm_ = bpm;
    }
    const QString key = object.value(QStringLiteral("key")).toString();
    if (!key.isEmpty() && key.at(0) >= u'A' && key.at(0) <= u'G') {
        // Only the letter and the sign after it are read: "F#m" sets F#, and the mode has to come
        // through the separate "minor" field.
        song_.key_ = QString::fromLatin1(kKeyNames[tonicOf(key.left(1), key.mid(1, 1))]);
    }
    if (object.value(QStringLiteral("minor")).isBool()) {
        song_.minor_ = object.value(QStringLiteral("minor")).toBool();
    }
    const int bars = object.value(QStringLiteral("song_bars")).toInt(0);
    if (bars >= 4 && bars <= 4096 && bars != song_.songBars_) {
        // Same limit as in takeIntent: the end stays beyond the frontier. The plan is rebuilt only
        // when a different length is asked for.
        song_.songBars_ = std::max(bars, song_.frontier_ + 1);
        song_.rebuildPlan();
    }
    if (object.value(QStringLiteral("profile")).isString()) {
        profile_ = object.value(QStringLiteral("profile")).toString();
    }
    song_.refreshOptions();
    song_.log(QStringLiteral("configured %1%2 at %3 bpm")
                  .arg(song_.key_, song_.minor_ ? QStringLiteral("m") : QString())
                  .arg(song_.bpm_));
    return {200, QJsonObject{{QStringLiteral("ok"), true}}};
}

// Either starts a recording or analyses an existing file. A malformed request gets status 400,
// while a busy recorder or an unreadable path gets 200 with ok set to false.
ActionReply SummonSim::seed(const QJsonValue& value) {
    if (value.toString() == u"record") {
        if (recording_) {
            return {200, QJsonObject{{QStringLiteral("ok"), false},
                                     {QStringLiteral("error"),
                                      QStringLiteral("a seed is already being recorded")}}};
        }
        recording_ = true;
        recordedBeats_ = 0;
        song_.log(QStringLiteral("recording a seed"));
        ActionReply later{200, {}};
        // Marks the request as unanswered for now. Its real reply is made by finishRecording,
        // after the full length or an early stop, and fetched with takeFinishedRecording.
        later.deferred = true;
        return later;
    }
    const QString path = value.toObject().value(QStringLiteral("path")).toString();
    if (path.isEmpty()) {
        return {400, QJsonObject{{QStringLiteral("ok"), false},
                                 {QStringLiteral("error"),
                                  QStringLiteral("seed expects {\"path\"} or \"record\"")}}};
    }
    if (!QFileInfo(path).isFile()) {
        return {200, QJsonObject{{QStringLiteral("ok"), false},
                                 {QStringLiteral("error"), QStringLiteral("cannot read ") + path}}};
    }

    // Key and tempo from the name, as sample packs write them; else a guess.
    const QString name = QFileInfo(path).completeBaseName();
    // The audio itself is not examined. Different bits of the name's hash supply the guesses, so
    // the same file name yields the same tempo and key each time. The tempo guess lies between 80
    // and 140.
    const quint32 hash = nameHash(name);
    double bpm = 80 + hash % 61;
    double confidence = 0.4;
    const QRegularExpressionMatch tempo =
        QRegularExpression(QStringLiteral("(\\d{2,3})\\s*-?\\s*bpm"),
                           QRegularExpression::CaseInsensitiveOption)
            .match(name);
    // A written tempo counts only between 50 and 200, and it raises the confidence from 0.4 to
    // 0.9. A key found in the name doesn't affect the confidence.
    if (tempo.hasMatch() && tempo.captured(1).toInt() >= 50 && tempo.captured(1).toInt() <= 200) {
        bpm = tempo.captured(1).toInt();
        confidence = 0.9;
    }
    int tonic = static_cast<int>((hash >> 8) % 12);
    bool minor = ((hash >> 16) & 1) != 0;
    // The lookahead leaves the closing separator unconsumed, so it can also open the next match.
    // In "Loop_C_F#" both C and F# are found, and the last one sets the tonic. A capital inside a
    // word, as in "Bass", doesn't match.
    QRegularExpressionMatchIterator keys =
        QRegularExpression(
            QStringLiteral("(?:^|[\\s_\\-])([A-G])(#|b)?[\\s_]?(m|min|minor|maj|major)?"
                           "(?=[\\s_\\-.]|$)"))
            .globalMatch(name);
    while (keys.hasNext()) {
        const QRegularExpressionMatch key = keys.next();
        tonic = tonicOf(key.captured(1), key.captured(2));
        minor = key.captured(3).startsWith(u'm');
    }
    song_.log(QStringLiteral("analysed seed %1").arg(QFileInfo(path).fileName()));
    return {200,
            QJsonObject{{QStringLiteral("ok"), true},
                        {QStringLiteral("seed"),
                         QJsonObject{{QStringLiteral("path"), path},
                                     {QStringLiteral("detected"),
                                      QJsonObject{{QStringLiteral("tonic"), tonic},
                                                  {QStringLiteral("minor"), minor},
                                                  {QStringLiteral("bpm"), bpm},
                                                  {QStringLiteral("confidence"), confidence}}}}}}};
}

// Moves a running recording forward. The length is counted in beats, not seconds, so it follows
// tempo changes: 2 seconds at 120 bpm add 4 beats.
void SummonSim::advance(double seconds) {
    // Written as a negated comparison so that NaN is turned away together with zero and negative
    // times.
    if (!recording_ || !(seconds > 0)) {
        return;
    }
    // One call counts for at most 10 seconds, so a long stall can't add an arbitrary stretch.
    recordedBeats_ += std::min(seconds, 10.0) * song_.bpm_ / 60.0;
    if (recordedBeats_ >= kRecordBars * kBeatsPerBar) {
        finishRecording();
    }
}

// Ends a recording, whether full or stopped early, and leaves its outcome in finished_. Both
// success and failure set it, so the deferred request gets an answer either way.
void SummonSim::finishRecording() {
    recording_ = false;
    const double beats = std::min(recordedBeats_, static_cast<double>(kRecordBars * kBeatsPerBar));
    // Converted at the tempo in force now: 32 beats at 120 bpm make 16 seconds.
    const double seconds = beats * 60.0 / song_.bpm_;
    const int tonic = tonicOf(song_.key_.left(1), song_.key_.mid(1));
    QString folderPath = song_.outDir_;
    if (folderPath.isEmpty()) {
        folderPath = QDir::homePath() + QStringLiteral("/Music/Velmorin");
    }
    QDir folder(folderPath + QStringLiteral("/seeds"));
    // Counted before writing, so a failed attempt also uses up its number. Numbers are padded to
    // three digits: 7 gives seed-007.wav.
    ++recordings_;
    const QString path =
        folder.filePath(QStringLiteral("seed-%1.wav").arg(recordings_, 3, 10, QChar(u'0')));
    QSaveFile file(path);
    const QByteArray bytes = seedSound(seconds, song_.bpm_, tonic, song_.minor_);
    // The order of these tests does the work: the folder must exist before the file can be opened.
    // QSaveFile writes to a temporary file, and only commit puts it under the final name, so a
    // failed write leaves no partial seed there.
    if (!folder.mkpath(QStringLiteral(".")) || !file.open(QIODevice::WriteOnly) ||
        file.write(bytes) != bytes.size() || !file.commit()) {
        finished_ = QJsonObject{
            {QStringLiteral("ok"), false},
            {QStringLiteral("error"), QStringLiteral("cannot write the seed to ") + path}};
        return;
    }
    song_.log(QStringLiteral("recorded a seed of %1 bars").arg(beats / kBeatsPerBar, 0, 'f', 1));
    // Key and tempo are taken from the song the seed was made from, not detected, hence the fixed
    // high confidence. The shape matches the reply of seed for a file, so a client can treat both
    // alike.
    finished_ = QJsonObject{
        {QStringLiteral("ok"), true},
        {QStringLiteral("seed"), QJsonObject{{QStringLiteral("path"), path},
                                             {QStringLiteral("detected"),
                                              QJsonObject{{QStringLiteral("tonic"), tonic},
                                                          {QStringLiteral("minor"), song_.minor_},
                                                          {QStringLiteral("bpm"), song_.bpm_},
                                                          {QStringLiteral("confidence"), 0.95}}}}}};
}

// Hands the result over once: after this call finished_ is empty, and further calls return no
// value until another recording ends.
std::optional<ActionReply> SummonSim::takeFinishedRecording() {
    if (!finished_) {
        return std::nullopt;
    }
    ActionReply reply{200, *finished_};
    finished_.reset();
    return reply;
}

// Adds this side's state to a snapshot that already holds the song's. Other entries are kept.
void SummonSim::writeInto(QJsonObject& snapshot) const {
    // The name "simulated" stands for no chosen profile and leaves the snapshot's cfg as it is.
    // Otherwise cfg is copied, changed and put back, which preserves its other settings.
    if (profile_ != u"simulated") {
        QJsonObject cfg = snapshot.value(QStringLiteral("cfg")).toObject();
        cfg.insert(QStringLiteral("profile"), profile_);
        snapshot.insert(QStringLiteral("cfg"), cfg);
    }
    // When summon is simulated as missing, its entries are left out as well, in line with the
    // errors act returns.
    if (missingStatus_ != 0) {
        return;
    }
    snapshot.insert(QStringLiteral("intent"), currentIntent());
    QJsonObject summon{{QStringLiteral("open"), open_}};
    if (parse_) {
        // A short form of the last parse goes under "summon", with the caption only if there is
        // one. The complete parse is added to the snapshot as its own entry.
        QJsonObject last{
            {QStringLiteral("text"), parse_->value(QStringLiteral("text"))},
            {QStringLiteral("key_source"), parse_->value(QStringLiteral("key_source"))}};
        if (parse_->contains(QStringLiteral("key_caption"))) {
            last.insert(QStringLiteral("key_caption"),
                        parse_->value(QStringLiteral("key_caption")));
        }
        summon.insert(QStringLiteral("last_parse"), last);
        snapshot.insert(QStringLiteral("parse"), *parse_);
    }
    snapshot.insert(QStringLiteral("summon"), summon);
}

} // namespace enginesim
