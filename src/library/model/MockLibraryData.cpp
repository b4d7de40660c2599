/*
 * Builds simulated engine answers from constant tables. mockFiles expands the file table into a
 * sorted list; browsePage takes such a list, lays the user's corrections over each entry through
 * fileRow and only then filters, so the filters see corrected values. scanSummary stands apart:
 * its counts come from bell curves and key weights, not from the file list, so changing one leaves
 * the other as it was. No state is kept between calls. The type checks are strict about what a
 * QVariant holds, and the readers here treat a value of the wrong kind as if it were absent.
 */
#include "library/model/MockLibraryData.h"

#include "library/model/LibraryTexts.h"
#include "library/model/LibraryTypes.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>

namespace library::mockdata {

namespace {

// One row of the file table, from which mockFiles makes three files. The strings are plain
// literals so that the table can be constexpr; latin() turns them into QString on use.
struct BaseFile {
    const char* name;
    const char* pack;
    const char* role;
    double tempo;    // 0: none
    const char* key; // nullptr: none
    // Copied to role_src; "model" also lowers role_conf from 0.9 to 0.71.
    const char* roleSource;
    // Where tempo and key come from: "heard" gives the source "analysis", other values give
    // "filename", and "name" also adds an evidence entry and sets key_agree.
    const char* hint;
    // Becomes bpm_conf, both in the row and in its nested analysis.
    double conf1;
    // Becomes the row's key_conf; the nested analysis has a fixed 0.6 instead.
    double conf2;
    int bars; // 0: none
};

// An entry's position is part of its files' ids, so inserting or reordering entries moves the ids
// that corrections are stored under. The array size must follow the number of entries: with too
// few, the tail is filled with null names and zeros.
constexpr std::array<BaseFile, 16> baseFiles{{
    {"Velvet Pad 02 - 92BPM - Am", "Deep Seated", "pads", 92, "Am", "manifest", "name", 0.95, 0.95,
     4},
    {"Night Bus Chords 120 Dm", "Chicago House 10", "chords", 120, "Dm", "manifest", "name", 0.95,
     0.95, 8},
    {"loop_0457", "Loops", "drums", 124, nullptr, "model", "heard", 0.81, 0.0, 2},
    {"Glass Arp 128 F#m", "Night Drive", "arp", 128, "F#m", "manifest", "name", 0.95, 0.95, 4},
    {"Warm Keys 87bpm", "Soul Kitchen", "chords", 174, "Em", "model", "heard", 0.52, 0.44, 8},
    {"Sub Pressure 140 C#m", "Bass Weight", "bass", 140, "C#m", "name", "name", 0.95, 0.95, 2},
    {"Choir Air 100 Gm", "Cathedral", "vocal", 100, "Gm", "manifest", "name", 0.95, 0.95, 4},
    {"Riser Long 05", "FX Toolkit", "fx", 0, nullptr, "name", "heard", 0.0, 0.0, 0},
    {"Top Loop 126 Shaker", "House Tops", "perc", 126, nullptr, "name", "name", 0.95, 0.0, 1},
    {"Pluck Melody 110 Cm", "Pluck Shop", "lead", 110, "Cm", "model", "name", 0.95, 0.95, 4},
    {"untitled 19", "Loops", "pads", 96, "Bbm", "model", "heard", 0.66, 0.58, 4},
    {"Rhodes Bounce 94 Ebm", "Soul Kitchen", "chords", 94, "D#m", "name", "name", 0.95, 0.95, 4},
    {"Kick 909 Long", "Drum Hits", "kick", 0, nullptr, "name", "heard", 0.0, 0.0, 0},
    {"Hat Loop 130", "House Tops", "hat", 130, nullptr, "name", "name", 0.95, 0.0, 1},
    {"Breathing Texture", "Ambient Beds", "pads", 72, "A", "folder", "heard", 0.48, 0.41, 8},
    {"Bass Stab 122 Fm", "Bass Weight", "bass", 122, "Fm", "name", "name", 0.95, 0.95, 2},
}};

// A bell curve of loop counts over tempo for one role. One width away from the centre the count
// has fallen to about 37 % of the peak, and the peak is a third of the weight, because scanSummary
// divides by 3.
struct RoleCurve {
    const char* role;
    double centre;
    double width;
    double weight;
};

constexpr std::array<RoleCurve, 12> roleCurves{{
    {"drums", 124, 28, 900},
    {"kick", 126, 30, 160},
    {"snare", 120, 34, 90},
    {"hat", 126, 30, 140},
    {"perc", 118, 30, 220},
    {"bass", 122, 30, 380},
    {"chords", 100, 26, 300},
    {"pads", 110, 32, 420},
    {"lead", 128, 26, 260},
    {"arp", 126, 22, 240},
    {"vocal", 96, 18, 160},
    {"fx", 128, 30, 90},
}};

// Relative counts of one root note; scanSummary multiplies them by 3 and files the minor one under
// the note with an "m" added.
struct KeyWeight {
    const char* note;
    double minor;
    double major;
};

constexpr std::array<KeyWeight, 12> keyWeights{{
    {"C", 159, 40},
    {"C#", 103, 16},
    {"D", 146, 30},
    {"D#", 88, 11},
    {"E", 129, 22},
    {"F", 124, 13},
    {"F#", 68, 12},
    {"G", 109, 21},
    {"G#", 78, 14},
    {"A", 147, 26},
    {"A#", 64, 17},
    {"B", 107, 12},
}};

// Shared by bandLabels and the counting loop in scanSummary, which looks labels up by index; the
// two must run over the same number of bands.
constexpr int bandCount = 14;

// Reads one byte as one character, so the table texts have to stay within Latin-1.
QString latin(const char* text) {
    return QString::fromLatin1(text);
}

// The overloads turn the tables' "none" marks (0 or nullptr) into an explicit null while keeping
// the number's kind: a tempo stays a real and a bar count an integer, which isDouble and isInt
// later tell apart.
QVariant orNull(double value) {
    return value > 0 ? QVariant(value) : null();
}

QVariant orNull(int value) {
    return value > 0 ? QVariant(value) : null();
}

QVariant orNull(const char* text) {
    return text != nullptr ? QVariant(latin(text)) : null();
}

qint64 intOf(const QVariant& value, qint64 fallback) {
    return isInt(value) ? value.toLongLong() : fallback;
}

// A row with a null tempo counts as 0, and so does one whose tempo is stored as an integer, since
// only reals are accepted.
double tempoOf(const QVariantMap& row) {
    const QVariant bpm = row.value(QStringLiteral("bpm"));
    return isDouble(bpm) ? bpm.toDouble() : 0;
}

// Bands are 10 BPM wide with both ends included: j = 0 gives "60-69" and j = 13 gives "190-199".
QVariantList bandLabels() {
    QVariantList out;
    for (int j = 0; j < bandCount; ++j) {
        const int low = 60 + 10 * j;
        out << QStringLiteral("%1-%2").arg(low).arg(low + 9);
    }
    return out;
}

} // namespace

// Holds a nullptr, so the variant is valid yet null. A map entry set to it stays present, unlike a
// default QVariant, which is invalid.
QVariant null() {
    return QVariant::fromValue(nullptr);
}

// True for the explicit null and for an invalid variant, such as the one QVariantMap::value
// returns for a missing key.
bool isNull(const QVariant& value) {
    return !value.isValid() || value.isNull();
}

// Goes by the stored type, not the value: 120.0 is not an integer here, and neither is a bool.
bool isInt(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

bool isDouble(const QVariant& value) {
    return value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float;
}

bool isString(const QVariant& value) {
    return value.typeId() == QMetaType::QString;
}

bool isBool(const QVariant& value) {
    return value.typeId() == QMetaType::Bool;
}

// Runs over the table three times, naming the copies apart by suffix, then sorts the whole. The
// result is the same on each call, ids included.
QVariantList mockFiles() {
    QList<QVariantMap> files;
    for (int pass = 0; pass < 3; ++pass) {
        for (int k = 0; k < static_cast<int>(baseFiles.size()); ++k) {
            const BaseFile& base = baseFiles.at(static_cast<std::size_t>(k));
            QString name = latin(base.name);
            if (pass == 1) {
                name += QStringLiteral(" (alt)");
            } else if (pass == 2) {
                name += QStringLiteral(" 2");
            }
            const QString pack = latin(base.pack);
            const QString role = latin(base.role);
            const bool hasTempo = base.tempo > 0;
            // qstrcmp compares the characters; == on these pointers would compare addresses.
            const bool heard = qstrcmp(base.hint, "heard") == 0;
            const bool byName = qstrcmp(base.hint, "name") == 0;
            const QVariant source =
                heard ? QVariant(QStringLiteral("analysis")) : QVariant(QStringLiteral("filename"));
            // Needs a tempo, a length of 1, 2, 4 or 8 bars and a role listed in keyRoles(). The
            // last condition takes out the 174 BPM, 8-bar entry, "Warm Keys 87bpm", in all three
            // passes.
            const bool usable =
                hasTempo && base.bars > 0 &&
                (base.bars == 1 || base.bars == 2 || base.bars == 4 || base.bars == 8) &&
                keyRoles().contains(role) && !(base.tempo == 174 && base.bars == 8);
            // Stays an empty list unless the hint is "name"; the entry then repeats the table's
            // tempo, key and role as read from the file name.
            QVariantList evidence;
            if (byName) {
                evidence << QVariantMap{{QStringLiteral("source"), QStringLiteral("filename")},
                                        {QStringLiteral("bpm"), orNull(base.tempo)},
                                        {QStringLiteral("key"), orNull(base.key)},
                                        {QStringLiteral("role"), role},
                                        {QStringLiteral("conf"), 0.95}};
            }
            // Ids are 1000 + 100 * pass + k: the third entry (k = 2) gives 1002, 1102 and 1202.
            // They stay unique while the table has at most 100 entries. The first pass belongs to
            // folder 1, the other two to folder 2. A source is null whenever its tempo or key is,
            // so no row names a source for a value it lacks.
            files << QVariantMap{
                {QStringLiteral("id"), 1000 + 100 * pass + k},
                {QStringLiteral("name"), name},
                {QStringLiteral("pack"), pack},
                {QStringLiteral("missing"), false},
                {QStringLiteral("duration"), 8.0},
                {QStringLiteral("path"), QStringLiteral("/Volumes/Samples/Loops/") + pack + u'/' +
                                             name + QStringLiteral(".wav")},
                {QStringLiteral("root_id"), pass == 0 ? 1 : 2},
                {QStringLiteral("role"), role},
                {QStringLiteral("role_src"), latin(base.roleSource)},
                {QStringLiteral("role_conf"), qstrcmp(base.roleSource, "model") == 0 ? 0.71 : 0.9},
                {QStringLiteral("bpm"), orNull(base.tempo)},
                {QStringLiteral("bpm_conf"), base.conf1},
                {QStringLiteral("bpm_src"), hasTempo ? source : null()},
                {QStringLiteral("key"), orNull(base.key)},
                {QStringLiteral("key_conf"), base.conf2},
                {QStringLiteral("key_src"), base.key != nullptr ? source : null()},
                {QStringLiteral("key_agree"), byName ? 1 : 0},
                {QStringLiteral("bars"), orNull(base.bars)},
                {QStringLiteral("energy"), 0.3},
                {QStringLiteral("usable"), usable},
                {QStringLiteral("override"), null()},
                {QStringLiteral("you"), false},
                {QStringLiteral("analysis"),
                 QVariantMap{{QStringLiteral("bpm"), orNull(base.tempo)},
                             {QStringLiteral("bpm_conf"), base.conf1},
                             {QStringLiteral("key"), orNull(base.key)},
                             {QStringLiteral("key_conf"), 0.6},
                             {QStringLiteral("bars"), orNull(base.bars)},
                             {QStringLiteral("error"), null()}}},
                {QStringLiteral("evidence"), evidence}};
        }
    }
    // Lower-casing puts "loop_0457" between "Kick 909 Long" and "Night Bus Chords 120 Dm"; by raw
    // character codes it would follow all the capitalised names.
    std::stable_sort(files.begin(), files.end(), [](const QVariantMap& a, const QVariantMap& b) {
        return a.value(QStringLiteral("name")).toString().toLower() <
               b.value(QStringLiteral("name")).toString().toLower();
    });
    QVariantList out;
    for (const QVariantMap& file : files) {
        out << file;
    }
    return out;
}

// Works on a copy, so the file keeps its original values. Role, tempo and key are corrected one by
// one: a field that the correction lacks, or holds in another kind, keeps the file's value, source
// and confidence. The nested analysis, the evidence and the usable flag are left as they were.
QVariantMap fileRow(const QVariantMap& file, const QHash<qint64, QVariantMap>& overrides) {
    QVariantMap row = file;
    const qint64 id = intOf(file.value(QStringLiteral("id")), 0);
    const auto found = overrides.constFind(id);
    // Both marks are written here too, so a row without a correction never carries over marks from
    // the file passed in.
    if (found == overrides.constEnd()) {
        row.insert(QStringLiteral("override"), null());
        row.insert(QStringLiteral("you"), false);
        return row;
    }
    const QVariantMap& fix = found.value();
    row.insert(QStringLiteral("override"), fix);
    row.insert(QStringLiteral("you"), true);
    if (const QVariant role = fix.value(QStringLiteral("role")); isString(role)) {
        row.insert(QStringLiteral("role"), role);
        row.insert(QStringLiteral("role_src"), QStringLiteral("user"));
        row.insert(QStringLiteral("role_conf"), 1.0);
    }
    // Only a real is taken: a tempo of 120 stored as an integer shows up under "override" but does
    // not change the row's bpm.
    if (const QVariant bpm = fix.value(QStringLiteral("bpm")); isDouble(bpm)) {
        row.insert(QStringLiteral("bpm"), bpm);
        row.insert(QStringLiteral("bpm_src"), QStringLiteral("user"));
        row.insert(QStringLiteral("bpm_conf"), 1.0);
    }
    if (const QVariant key = fix.value(QStringLiteral("key")); isString(key)) {
        row.insert(QStringLiteral("key"), key);
        row.insert(QStringLiteral("key_src"), QStringLiteral("user"));
        row.insert(QStringLiteral("key_conf"), 1.0);
    }
    return row;
}

// Filters are combined with "and". One that is missing, null or of the wrong kind is skipped
// rather than matching nothing. The request's own page number is not read.
QVariantMap browsePage(const QVariantMap& request, const QString& scene, bool hasFolders,
                       const QVariantList& files, const QHash<qint64, QVariantMap>& overrides) {
    QVariantMap page{{QStringLiteral("total"), 0},
                     {QStringLiteral("page"), 0},
                     {QStringLiteral("per_page"), 100},
                     {QStringLiteral("rows"), QVariantList()}};
    // Comes before the scene is looked at, so without folders the total is 0 even while scanning.
    if (!hasFolders) {
        return page;
    }
    QList<QVariantMap> rows;
    for (const QVariant& file : files) {
        rows << fileRow(file.toMap(), overrides);
    }
    // Takes the condition for staying, hence the negation inside. Each call narrows what the
    // earlier filters left, and remove_if keeps the remaining rows in order, so the list's sorting
    // survives.
    const auto keep = [&rows](auto&& pass) {
        rows.erase(std::remove_if(rows.begin(), rows.end(),
                                  [&pass](const QVariantMap& row) { return !pass(row); }),
                   rows.end());
    };
    if (const QVariant q = request.value(QStringLiteral("q")); isString(q)) {
        const QString needle = q.toString().toLower();
        // Every name contains the empty text, so an empty search can skip the pass.
        if (!needle.isEmpty()) {
            keep([&needle](const QVariantMap& row) {
                const QVariant name = row.value(QStringLiteral("name"));
                return (isString(name) ? name.toString().toLower() : QString()).contains(needle);
            });
        }
    }
    // An exact, case-sensitive match, unlike the name search above.
    if (const QVariant role = request.value(QStringLiteral("role")); isString(role)) {
        keep([&role](const QVariantMap& row) {
            const QVariant own = row.value(QStringLiteral("role"));
            return isString(own) && own.toString() == role.toString();
        });
    }
    // Both limits are inclusive and must be integers. Rows without a tempo count as 0: a lower
    // limit of 60 drops "Riser Long 05", while an upper limit of 100 alone keeps it.
    if (const QVariant low = request.value(QStringLiteral("bpm_lo")); isInt(low)) {
        keep([&low](const QVariantMap& row) {
            return tempoOf(row) >= static_cast<double>(low.toLongLong());
        });
    }
    if (const QVariant high = request.value(QStringLiteral("bpm_hi")); isInt(high)) {
        keep([&high](const QVariantMap& row) {
            return tempoOf(row) <= static_cast<double>(high.toLongLong());
        });
    }
    // Compares the spelling, not the pitch: "D#m" finds "Rhodes Bounce 94 Ebm", whose key is
    // stored that way, and "Ebm" does not.
    if (const QVariant key = request.value(QStringLiteral("key")); isString(key)) {
        keep([&key](const QVariantMap& row) {
            const QVariant own = row.value(QStringLiteral("key"));
            return isString(own) && own.toString() == key.toString();
        });
    }
    // false is a filter of its own and keeps only the unusable rows; leaving the entry out shows
    // both kinds.
    if (const QVariant usable = request.value(QStringLiteral("usable")); isBool(usable)) {
        keep([&usable](const QVariantMap& row) {
            const QVariant own = row.value(QStringLiteral("usable"));
            return isBool(own) && own.toBool() == usable.toBool();
        });
    }
    QVariantList shown;
    for (qsizetype i = 0; i < rows.size() && i < 100; ++i) {
        shown << rows.at(i);
    }
    // Counts the matches before the cut to 100 rows. In the "scanning" scene it is a fixed 12400,
    // whatever the filters left.
    page.insert(QStringLiteral("total"),
                scene == QLatin1String("scanning") ? 12400 : static_cast<int>(rows.size()));
    page.insert(QStringLiteral("rows"), shown);
    return page;
}

// The "empty" scene keeps every role and band with a count of 0 but has no keys, sentences or
// delta. "scanning" shrinks the counts to 35 %. Any other scene name gets the full numbers.
QVariantMap scanSummary(const QString& scene, double nowUnix, const QLocale& locale) {
    const bool empty = scene == QLatin1String("empty");
    const bool scanning = scene == QLatin1String("scanning");
    const double scale = scanning ? 0.35 : 1.0;
    const QVariantList bands = bandLabels();

    QVariantMap grid;
    QVariantMap roles;
    qint64 total = 0;
    for (const RoleCurve& curve : roleCurves) {
        QVariantMap row;
        qint64 sum = 0;
        for (int j = 0; j < bandCount; ++j) {
            qint64 count = 0;
            if (!empty) {
                // Samples the curve at about the middle of the band. Drums in 120-129: m = (125 -
                // 124) / 28, about 0.036, so 900 * 0.9987 / 3 = 299.6, cut to 299; while scanning,
                // 104.
                const double m = (65.0 + 10.0 * j - curve.centre) / curve.width;
                count = static_cast<qint64>(scale * curve.weight * std::exp(-m * m) / 3.0);
            }
            row.insert(bands.at(j).toString(), count);
            // Adds the counts after they are cut to whole numbers, so a role's sum equals its grid
            // row and the total equals the sum of the roles.
            sum += count;
        }
        grid.insert(latin(curve.role), row);
        roles.insert(latin(curve.role), sum);
        total += sum;
    }

    QVariantMap keys;
    if (!empty) {
        for (const KeyWeight& weight : keyWeights) {
            const QString note = latin(weight.note);
            // For C this gives "Cm" 159 * 3 = 477 and "C" 40 * 3 = 120; while scanning, "Cm" is
            // 166.95, cut to 166.
            keys.insert(note + u'm', static_cast<qint64>(scale * (weight.minor * 3)));
            keys.insert(note, static_cast<qint64>(scale * (weight.major * 3)));
        }
    }

    // Makes the file count 8 % larger than the playable one, cut to a whole number: 500 playable
    // give 540 files. An empty library stays at 0.
    const auto files = static_cast<qint64>(static_cast<double>(total) * 1.08);
    QVariantList sentences;
    if (!empty) {
        // Only the first sentence takes its numbers from the counts above. The others are fixed
        // text and do not follow a change to the curves or key weights.
        sentences << formatCount(total, locale) + QStringLiteral(" of ") +
                         formatCount(files, locale) + QStringLiteral(" files are ready to play.")
                  << QStringLiteral("Most of your bass loops sit between 110 and 140 BPM.")
                  << QStringLiteral("You have few pads loops under 90 BPM.")
                  << QStringLiteral("You have few vocal loops at 150 BPM and above (0).")
                  << QStringLiteral("82 % of your pitched loops are in minor keys; the "
                                    "commonest keys are Am, Dm, Cm.");
    }

    // Stays an explicit null in the empty scene, so the "coverage_delta" entry is still there to
    // be read. Otherwise its figures are fixed for the scene, and only "since" moves, staying 3600
    // behind nowUnix.
    QVariant delta = null();
    if (!empty) {
        delta =
            QVariantMap{{QStringLiteral("since"), nowUnix - 3600},
                        {QStringLiteral("files"), scanning ? 12400 : 2410},
                        {QStringLiteral("usable"), scanning ? 11030 : 2232},
                        {QStringLiteral("roles"), QVariantMap{{QStringLiteral("drums"), 640},
                                                              {QStringLiteral("bass"), 210},
                                                              {QStringLiteral("pads"), 180}}},
                        {QStringLiteral("filled"),
                         QVariantList{QStringLiteral("pads 80-89"), QStringLiteral("drums 90-99"),
                                      QStringLiteral("lead 140-149")}},
                        {QStringLiteral("newly_thin"), QVariantList()}};
    }

    // "bands" carries the order of the columns: the maps in "grid" sort their keys as text, which
    // puts "100-109" before "60-69".
    return {{QStringLiteral("at"), nowUnix},
            {QStringLiteral("totals"), QVariantMap{{QStringLiteral("files"), files},
                                                   {QStringLiteral("analysed"), total},
                                                   {QStringLiteral("usable"), total},
                                                   {QStringLiteral("missing"), 0},
                                                   {QStringLiteral("dups"), 2},
                                                   {QStringLiteral("errors"), 0}}},
            {QStringLiteral("roles"), roles},
            {QStringLiteral("bands"), bands},
            {QStringLiteral("grid"), grid},
            {QStringLiteral("keys"), keys},
            {QStringLiteral("thin"), QVariantList()},
            {QStringLiteral("sentences"), sentences},
            {QStringLiteral("coverage_delta"), delta}};
}

} // namespace library::mockdata
