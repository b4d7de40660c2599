// The large invented library: files named and labelled as a real collection of packs is.

#include "LargeLibrary.h"

#include "Random.h"

#include <array>
#include <cmath>

namespace enginesim {

namespace {

// Makes up the files of a big sample library from word tables and a seeded random source.
// inventLargeFolder picks a weighted role for a file, then draws its tempo, bars, key, sources,
// flags and name from the same Random. The number and order of those draws therefore decide what
// later files look like, and an added or moved draw changes the rest of the folder. The flags of
// the picked role set how likely a tempo or a key is. Whether the file is usable is worked out
// last, from the fields already filled in.
struct LargeRoleWords {
    const char* role; // "" for a file the engine has no role for
    int weight;       // how common the role is, out of the sum of the weights
    bool pitched;     // has a key as a rule
    bool loop;        // has a tempo and bars as a rule
    std::array<const char*, 3> words;
};

// Every library role, and files without one.
const std::array<LargeRoleWords, 16> kLargeRoles{{
    {"drums", 14, false, true, {"Drum Loop", "Full Kit Groove", "Breakbeat Top"}},
    {"kick", 5, false, false, {"Kick", "808 Kick Tail", "Punchy Kick"}},
    {"snare", 5, false, false, {"Snare", "Rimshot & Snare Roll", "Clap Snare Layer"}},
    {"hat", 6, false, true, {"Hi-Hat Loop", "Open Hats Shuffle", "Shaker & Hat Groove"}},
    {"perc", 7, false, true, {"Percussion Loop", "Congas & Bongós", "Tambourine Ghosts"}},
    {"bass", 9, true, true, {"Bassline", "Sub Bass Glide", "Reese Bass Phrase"}},
    {"chords", 8, true, true, {"Chord Progression", "Rhodes Chords", "Stab Chords Comp"}},
    {"pads", 6, true, true, {"Evolving Pad", "Warm Pad Swell", "Choir Pad Bed"}},
    {"lead", 6, true, true, {"Lead Melody", "Synth Lead Hook", "Whistle Lead Line"}},
    {"arp", 5, true, true, {"Arpeggio", "Pluck Arp Sequence", "Bell Arp Cascade"}},
    {"vocal", 7, true, true, {"Vocal Chop", "Acapella Phrase «Toujours»", "Ad-Lib Stack"}},
    {"fx", 5, false, false, {"Riser", "Impact & Downlifter", "Reverse Swell"}},
    {"oneshot", 6, false, false, {"One-Shot", "Brass Stab Hit", "Foley Tick"}},
    {"multisample",
     2,
     true,
     false,
     {"Multisample Piano C3", "Sampled Strings Sustain", "Kalimba Zone"}},
    {"unknown", 3, false, false, {"Untitled Bounce", "Audio Track 0", "Résumé Print"}},
    {"", 1, false, false, {"Stem Export", "Bounce Final v2", "Idée Sans Titre"}},
}};

const std::array<const char*, 12> kLargeNotes{"C",  "C#", "D",  "D#", "E",  "F",
                                              "F#", "G",  "G#", "A",  "A#", "B"};
const std::array<double, 24> kLargeTempos{70,  75,  80,  84,  85,    87.5, 90,  92,
                                          94,  96,  98,  100, 102.5, 105,  110, 115,
                                          120, 122, 124, 126, 128,   140,  150, 174};
const std::array<const char*, 20> kLargeWords{
    "Dusty", "Velvet", "Crème Brûlée", "Señorita",  "Über-Wide", "Fröhlich",  "Naïve",
    "Noir",  "Glassy", "Bittersweet",  "Half-Time", "Déjà Vu",   "Sunkissed", "Große Halle",
    "Élan",  "Mañana", "Smörgåsbord",  "Ōsaka",     "Ça Va",     "Zoë's"};
// The empty entry leaves about one name in eight without an ending.
const std::array<const char*, 8> kLargeEndings{"",
                                               " (Wet)",
                                               " (Dry, Mono)",
                                               " (Tape-Saturated, Wide Stereo Bus)",
                                               " – Alt Take",
                                               " [Bus Processed]",
                                               " (Résonance Édit)",
                                               " – Live Room Mic Ü87"};
const std::array<const char*, 16> kLargePacks{
    "Night Drive Vol. 2",          "Süße Träume – Lo-Fi Chords",
    "Café Olé: Flamenco Guitars",  "Björk-Style Glitch Percussion",
    "São Paulo Baile Funk Kit",    "Crème Brûlée Neo-Soul Keys",
    "Détente Ambient Textures",    "Nordic Noir: Cinematic Pads & Drones",
    "Łódź Techno Warehouse",       "Zürich Minimal House Tops",
    "Mañana Reggaetón Essentials", "Smörgåsbord of One-Shots",
    "Tōkyō Midnight City Pop",     "Dæmon Bass Weight",
    "Ça Va Disco Edits",           "Ōsaka Jazz Trio Sessions"};
// Plain ASCII, as are the note names, which is why both are read with fromLatin1. The tables with
// accents go through fromUtf8, and an accented entry added here would come out garbled.
const std::array<const char*, 9> kLargeSources{
    "filename", "manifest", "folder", "mik", "audio_db", "analysis", "model", "rules", "fallback"};

// Walks the table and takes weights off the drawn number until it falls inside one. The weights
// sum to 95, so drums come up 14 times in 95. A draw of 16 passes drums (16 - 14 = 2) and lands in
// kick, since 2 is below 5. Changing a weight moves the boundaries for the roles after it.
const LargeRoleWords& pickLargeRole(Random& r) {
    int total = 0;
    for (const LargeRoleWords& role : kLargeRoles) {
        total += role.weight;
    }
    int at = r.below(total);
    for (const LargeRoleWords& role : kLargeRoles) {
        if (at < role.weight) {
            return role;
        }
        at -= role.weight;
    }
    // The loop has already returned for a draw below the total, so this is a fallback that keeps a
    // value on every path.
    return kLargeRoles.front();
}

// Entries are equally likely. The result refers into the array, so the array has to outlive it, as
// the constant tables here do.
template <typename T, std::size_t N> const T& pickOne(Random& r, const std::array<T, N>& from) {
    return from[static_cast<std::size_t>(r.below(static_cast<int>(N)))];
}

// A confidence in hundredths, mostly sure, some unsure.
double largeConfidence(Random& r) {
    // About 15 in 100 fall between 0.3 and 0.6, the rest between 0.6 and 1.0. Scaling by 100
    // around the rounding keeps two decimals: 0.8374 becomes 83.74, then 84, then 0.84.
    return std::round((r.unit() < 0.15 ? r.between(0.3, 0.6) : r.between(0.6, 1.0)) * 100) / 100;
}

// The invented lengths 3 and 16 fail this test, so files with them end up not usable even when
// they have a tempo and a role.
bool largeKeysUse(int bars) {
    return bars == 1 || bars == 2 || bars == 4 || bars == 8;
}

} // namespace

QStringList largeLibraryFolders() {
    return {QStringLiteral("/srv/velmorin-samples/Large Library"),
            QStringLiteral("/home/zoë/Música/Échantillons – Collection Privée"),
            QStringLiteral("/media/studio/Sample Packs (2019–2024)"),
            QStringLiteral("/srv/velmorin-samples/Aufnahmen – Straßenklänge & Foley")};
}

// Must stay in step with largeLibraryFolders. startLarge reads a share by folder index and gives
// the last folder whatever is left, so rounding does not lose files.
QList<double> largeLibraryShares() {
    return {0.45, 0.25, 0.2, 0.1};
}

QList<SimFile> inventLargeFolder(int folder, const QString& path, int rootId, int firstId,
                                 int count) {
    QList<SimFile> out;
    out.reserve(count);
    // The seed depends on the folder index alone, not on the path, ids or count. A smaller count
    // therefore gives the same files as the start of a larger one, apart from the path and ids
    // passed in.
    Random r = Random::derived(0x5EED'1A7B'0000'0000ULL, {static_cast<quint64>(folder)});
    for (int i = 0; i < count; ++i) {
        const LargeRoleWords& kind = pickLargeRole(r);
        SimFile file;
        file.id = firstId + i;
        file.rootId = rootId;
        file.role = QString::fromUtf8(kind.role);
        file.pack = QString::fromUtf8(pickOne(r, kLargePacks));
        file.roleSrc = QString::fromLatin1(pickOne(r, kLargeSources));
        file.roleConf = largeConfidence(r);
        // A loop role has a tempo 92 times in 100, another role 10 times in 100. Bars are drawn
        // inside this branch, so a file without a tempo has no bars either.
        if (kind.loop ? r.unit() < 0.92 : r.unit() < 0.1) {
            file.bpm = pickOne(r, kLargeTempos);
            file.bpmSrc = QString::fromLatin1(pickOne(r, kLargeSources));
            file.bpmConf = largeConfidence(r);
            const double bars = r.unit();
            if (bars < 0.85) {
                // Shifting by 0 to 3 gives 1, 2, 4 or 8 bars for 85 files in 100 with a tempo.
                // Another 8 get 16 or 3 bars, and the last 7 keep no bar count at all.
                file.bars = 1 << r.below(4);
            } else if (bars < 0.93) {
                file.bars = r.unit() < 0.5 ? 16 : 3;
            }
        }
        if (kind.pitched ? r.unit() < 0.85 : r.unit() < 0.05) {
            // Twelve notes, with an "m" on about 60 in 100, make up the 24 keys.
            file.key = QString::fromLatin1(pickOne(r, kLargeNotes)) +
                       QLatin1String(r.unit() < 0.6 ? "m" : "");
            file.keySrc = QString::fromLatin1(pickOne(r, kLargeSources));
            file.keyConf = largeConfidence(r);
        }
        // Set even when nothing is appended below. An empty list gives a row without evidence,
        // whereas an unset one makes LibrarySim::rowJson fall back to the source of the role.
        file.evidence = QStringList();
        const int kinds = r.below(5);
        for (int k = 0; k < kinds; ++k) {
            file.evidence->append(QString::fromLatin1(pickOne(r, kLargeSources)));
        }
        file.heard = r.unit() < 0.6;
        file.missing = r.unit() < 0.01;
        // One draw is shared by the three reasons. Below 0.03 is low quality and from there to
        // 0.06 is an unsure role. An fx file also takes the range from 0.06 to 0.4, so about a
        // third of them are textures.
        const double retired = r.unit();
        if (retired < 0.03) {
            file.reason = QStringLiteral("low quality");
        } else if (retired < 0.06) {
            file.reason = QStringLiteral("role unsure");
        } else if (file.role == u"fx" && retired < 0.4) {
            file.reason = QStringLiteral("texture");
        }

        // The number runs from 01 to 97 and then starts again, so file 97 (counting from 0) is 01
        // once more. Names are not unique, and files are told apart by id.
        QString name = QString::fromUtf8(pickOne(r, kLargeWords)) + u' ' +
                       QString::fromUtf8(pickOne(r, kind.words)) +
                       QStringLiteral(" %1").arg(i % 97 + 1, 2, 10, QChar(u'0'));
        if (file.bpm) {
            name += QStringLiteral(" %1 BPM").arg(*file.bpm);
        }
        if (file.key) {
            name += u' ' + *file.key;
        }
        name += QString::fromUtf8(pickOne(r, kLargeEndings));
        file.name = name;
        file.path = path + u'/' + file.pack + u'/' + name + QStringLiteral(".wav");
        // A bar is taken as four beats, or 240 / bpm seconds, so 4 bars at 120 last 8 seconds.
        // Without both values the length is random.
        file.duration = file.bpm && file.bars ? *file.bars * 240.0 / *file.bpm : r.between(0.2, 9);
        // Reads the role, tempo, bars, missing flag and reason, so it has to come after them.
        // LibrarySim::health reads the tempo of a usable file without a check and relies on the
        // tempo test here.
        file.usable = file.bpm && file.bars && largeKeysUse(*file.bars) && !file.role.isEmpty() &&
                      file.role != u"oneshot" && file.role != u"multisample" &&
                      file.role != u"unknown" && !file.missing && !file.reason;
        out << file;
    }
    return out;
}

} // namespace enginesim
