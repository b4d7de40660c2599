/*
 * Joins the engine's built-in genre/profile pairs to the panel's titles, tempos, moods and lanes.
 * The joined table is built on first use and then kept unchanged, and both lookups scan it and
 * hand out pointers to its rows. toVariant flattens one row for QML, and paletteFromLanes turns a
 * row's short lane list into a full map of on and off lanes.
 */
#include "summon/model/Genre.h"

#include "engine/wire/GenreProfiles.h"
#include "engine/wire/IntentWire.h"

#include <array>

namespace summon {

namespace {

// What the panel adds to each built-in genre/profile pair, in the same order.
struct GenreLook {
    const char* title;
    double bpm;
    double bright;
    double intense;
    // Only refers to an array that lives as long as the row it was written in, so the names are
    // copied into a QStringList while `looks` is still in scope.
    std::initializer_list<const char*> lanes;
    bool preset;
};

QList<Genre> buildTable() {
    // Rows pair with the engine's by index alone, so a change of order there needs the same change
    // here. A row too many does not compile, but a missing one would be filled with a null title
    // and zeros.
    const std::array<GenreLook, engine::builtInGenreProfiles.size()> looks{{
        {"VOCAL POP / LO-FI",
         90,
         0.55,
         0.35,
         {"drums", "bass", "chords", "pads", "lead", "vocal"},
         true},
        {"ELECTRONIC BASS", 140, 0.25, 0.72, {"drums", "bass", "chords", "pads", "lead"}, true},
        {"R&B", 92, 0.5, 0.4, {"drums", "bass", "chords", "pads", "lead", "vocal"}, false},
        {"GLITCH POP", 120, 0.68, 0.62, {"drums", "bass", "chords", "lead", "vocal"}, false},
        {"LO-FI", 80, 0.42, 0.2, {"drums", "bass", "chords", "pads"}, false},
        {"TRAP", 140, 0.25, 0.75, {"drums", "bass", "chords", "lead"}, false},
        {"HOUSE", 124, 0.7, 0.65, {"drums", "bass", "chords", "pads", "lead"}, false},
        {"AMBIENT", 70, 0.6, 0.1, {"chords", "pads", "lead"}, false},
        {"CINEMATIC", 100, 0.3, 0.55, {"drums", "bass", "chords", "pads", "lead"}, false},
        {"DRUM & BASS", 174, 0.4, 0.85, {"drums", "bass", "chords", "pads", "lead"}, false},
        {"SOUL", 96, 0.6, 0.45, {"drums", "bass", "chords", "lead", "vocal"}, false},
        {"INDIE", 110, 0.6, 0.5, {"drums", "bass", "chords", "lead", "vocal"}, false},
    }};
    QList<Genre> table;
    table.reserve(static_cast<qsizetype>(looks.size()));
    for (std::size_t i = 0; i < looks.size(); ++i) {
        const GenreLook& look = looks[i];
        QStringList lanes;
        for (const char* lane : look.lanes) {
            lanes << QString::fromLatin1(lane);
        }
        // The braces fill Genre by position, and bpm, bright and intense are all doubles, so
        // swapping two of them would still compile.
        table.append(Genre{QString::fromLatin1(engine::builtInGenreProfiles[i].genre),
                           QString::fromUtf8(look.title),
                           QString::fromLatin1(engine::builtInGenreProfiles[i].profile), look.bpm,
                           look.bright, look.intense, paletteFromLanes(lanes), look.preset});
    }
    return table;
}

} // namespace

const QList<Genre>& Genre::table() {
    static const QList<Genre> rows = buildTable();
    return rows;
}

const Genre* Genre::lookup(const QString& id) {
    for (const Genre& genre : table()) {
        if (genre.id == id) {
            return &genre;
        }
    }
    return nullptr;
}

const Genre* Genre::forProfile(const QString& profile) {
    for (const Genre& genre : table()) {
        if (genre.profile == profile) {
            return &genre;
        }
    }
    // A profile that no row carries is tried as a genre id, so this still returns null when
    // neither matches.
    return lookup(profile);
}

QVariantMap Genre::toVariant() const {
    QVariantMap lanes;
    for (auto lane = palette.cbegin(); lane != palette.cend(); ++lane) {
        lanes.insert(lane.key(), lane.value());
    }
    return QVariantMap{{QStringLiteral("id"), id},           {QStringLiteral("title"), title},
                       {QStringLiteral("profile"), profile}, {QStringLiteral("bpm"), bpm},
                       {QStringLiteral("bright"), bright},   {QStringLiteral("intense"), intense},
                       {QStringLiteral("palette"), lanes},   {QStringLiteral("preset"), preset}};
}

QMap<QString, bool> paletteFromLanes(const QStringList& lanes) {
    QMap<QString, bool> palette;
    for (const QString& lane : engine::paletteLanes()) {
        // Walks the engine's lanes, not the caller's, so each one gets an entry: false when
        // unnamed. A name the engine does not list is dropped silently.
        palette.insert(lane, lanes.contains(lane));
    }
    return palette;
}

} // namespace summon
