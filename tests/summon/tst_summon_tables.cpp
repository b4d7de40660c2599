/*
 * Checks the lookup tables and text rules behind the summon panel by comparing their results with
 * values written out here. Most tests are table driven: a row in a data slot gives an input and
 * the expected answer, and the test slot of the same name fetches both and makes one call. Where
 * no answer is expected, the row holds a marker such as -1, an empty string, an invalid variant or
 * a zero tempo, which the test turns into a check for absence. Genres are also addressed by row
 * number, so the order of the genre table is part of what is checked.
 */
#include "TestClass.h"
#include "engine/wire/GenreProfiles.h"
#include "engine/wire/IntentWire.h"
#include "engine/wire/JsonDocument.h"
#include "summon/model/Genre.h"
#include "summon/model/SeedFileName.h"
#include "summon/model/SummonCards.h"

#include <QTest>

using summon::Genre;

// The genre table, the card tables and captions, and the seed file-name
// reading.
class SummonTablesTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with its rows by name, so renaming a test means renaming its _data slot
    // too.
    void genreTable();
    void genreLookup_data();
    void genreLookup();
    void genreForProfile();
    void intentProfileFromTheSameTable();
    void cardForField_data();
    void cardForField();
    void keyCaption_data();
    void keyCaption();
    void fileNames_data();
    void fileNames();
};

void SummonTablesTest::genreTable() {
    const QList<Genre>& table = Genre::table();
    QCOMPARE(table.size(), 12);
    QStringList ids;
    QStringList presets;
    for (const Genre& g : table) {
        ids << g.id;
        if (g.preset) {
            presets << g.id;
        }
        QCOMPARE(g.palette.size(), 6);
        // Every lane has to be present even when it is off. Reading a missing lane would also give
        // false, so the lane checks further down could not tell the two apart.
        QCOMPARE(g.palette.keys(),
                 (QStringList{"bass", "chords", "drums", "lead", "pads", "vocal"}));
    }
    // The order matters as well as the content: rows 0, 1 and 9 are read by number below, and
    // genreLookup expects rows 4 and 11. A genre inserted in the middle shifts them.
    QCOMPARE(ids,
             (QStringList{"vocal_pop_lofi", "electronic_bass", "rnb", "glitch_pop", "lofi", "trap",
                          "house", "ambient", "cinematic", "drum_and_bass", "soul", "indie"}));
    QCOMPARE(presets, (QStringList{"vocal_pop_lofi", "electronic_bass"}));

    const Genre& first = table.at(0);
    QCOMPARE(first.title, QStringLiteral("VOCAL POP / LO-FI"));
    QCOMPARE(first.profile, QStringLiteral("tzok"));
    QCOMPARE(first.bpm, 90.0);
    QCOMPARE(first.bright, 0.55);
    QCOMPARE(first.intense, 0.35);
    QCOMPARE(first.palette.value("vocal"), true);
    const Genre& second = table.at(1);
    QCOMPARE(second.title, QStringLiteral("ELECTRONIC BASS"));
    QCOMPARE(second.profile, QStringLiteral("zelkor"));
    QCOMPARE(second.bpm, 140.0);
    const Genre& dnb = table.at(9);
    QCOMPARE(dnb.title, QStringLiteral("DRUM & BASS"));
    QCOMPARE(dnb.bpm, 174.0);
    QCOMPARE(dnb.intense, 0.85);
    // Every genre but the two presets plays under its own id.
    for (qsizetype i = 2; i < table.size(); ++i) {
        // Starting at row 2 relies on the presets holding rows 0 and 1. Their profiles differ from
        // their ids, as in electronic_bass with zelkor.
        QCOMPARE(table.at(i).profile, table.at(i).id);
    }

    const Genre* ambient = Genre::lookup(QStringLiteral("ambient"));
    QVERIFY(ambient);
    // The lanes are named out of alphabetical order on purpose or not, the result is the same: the
    // palettes match only if the helper also fills in the unnamed lanes as off.
    QCOMPARE(ambient->palette, summon::paletteFromLanes({"chords", "pads", "lead"}));
    QCOMPARE(ambient->palette.value("drums"), false);
    QCOMPARE(ambient->palette.value("bass"), false);
    QCOMPARE(ambient->palette.value("vocal"), false);

    const QVariantMap shown = first.toVariant();
    QCOMPARE(shown.value("title").toString(), QStringLiteral("VOCAL POP / LO-FI"));
    QCOMPARE(shown.value("palette").toMap().value("vocal").toBool(), true);
}

void SummonTablesTest::genreLookup_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("row"); // -1: none
    QTest::newRow("lofi") << "lofi" << 4;
    // Ids match exactly, so neither another letter case nor another spelling finds the lofi row.
    QTest::newRow("upper case") << "LOFI" << -1;
    QTest::newRow("hyphen") << "lo-fi" << -1;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("indie") << "indie" << 11;
}

void SummonTablesTest::genreLookup() {
    QFETCH(QString, id);
    QFETCH(int, row);
    const Genre* found = Genre::lookup(id);
    if (row < 0) {
        QVERIFY(!found);
    } else {
        QVERIFY(found);
        QCOMPARE(*found, Genre::table().at(row));
    }
}

void SummonTablesTest::genreForProfile() {
    // The profile differs from the id here, so only a search by profile can find this genre.
    QCOMPARE(Genre::forProfile(QStringLiteral("zelkor"))->id, QStringLiteral("electronic_bass"));
    QCOMPARE(Genre::forProfile(QStringLiteral("house"))->id, QStringLiteral("house"));
    // An id is the fall-back when no profile matches.
    QCOMPARE(Genre::forProfile(QStringLiteral("vocal_pop_lofi"))->id,
             QStringLiteral("vocal_pop_lofi"));
    QVERIFY(!Genre::forProfile(QStringLiteral("-")));
}

void SummonTablesTest::intentProfileFromTheSameTable() {
    // The wire's pairs and the genre table are the same pairs in the same order.
    for (std::size_t i = 0; i < engine::builtInGenreProfiles.size(); ++i) {
        // Rows are paired by position, so a genre moved in one table but not in the other fails
        // here.
        const Genre& g = Genre::table().at(static_cast<qsizetype>(i));
        QCOMPARE(g.id, QString::fromLatin1(engine::builtInGenreProfiles[i].genre));
        QCOMPARE(engine::builtInGenreProfile(g.id), g.profile);
    }
    QVERIFY(!engine::builtInGenreProfile(QStringLiteral("Lofi")));
    // Three rules for the profile of a decoded intent: a known genre brings its own, an unknown
    // one such as polka gets tzok, and a profile given in the JSON wins over the genre's, so lofi
    // with x stays x.
    for (const auto& [json, profile] :
         {std::pair{R"({"genre":"electronic_bass"})", "zelkor"},
          std::pair{R"({"genre":"lofi"})", "lofi"}, std::pair{R"({"genre":"polka"})", "tzok"},
          std::pair{R"({"genre":"lofi","profile":"x"})", "x"}}) {
        const std::optional<engine::Intent> intent =
            engine::wire::readJsonObject(QByteArrayView(json), engine::decodeIntent);
        QVERIFY(intent);
        QCOMPARE(intent->profile, QString::fromLatin1(profile));
    }
}

void SummonTablesTest::cardForField_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("card"); // empty: none
    QTest::newRow("mood.bright") << "mood.bright"
                                 << "mood";
    QTest::newRow("feel.swing") << "feel.swing"
                                << "feel";
    QTest::newRow("palette lane") << "palette.vocal"
                                  << "palette";
    QTest::newRow("lengthBars") << "lengthBars"
                                << "length";
    QTest::newRow("length_bars") << "length_bars"
                                 << "length";
    // The half-time rule comes before the prefix: by its feel prefix alone this field would land
    // on the feel card, as feel.swing does.
    QTest::newRow("half anywhere") << "feel.half_time"
                                   << "tempo";
    QTest::newRow("halftime") << "halftime"
                              << "tempo";
    QTest::newRow("profile") << "profile"
                             << "genre";
    QTest::newRow("tonic") << "tonic"
                           << "key";
    QTest::newRow("minor") << "minor"
                           << "key";
    QTest::newRow("bpm") << "bpm"
                         << "tempo";
    QTest::newRow("energy_arc") << "energy_arc"
                                << "arc";
    // The part after the dot is an index into the arc and does not change the card.
    QTest::newRow("energyArc.0") << "energyArc.0"
                                 << "arc";
    QTest::newRow("seed.path") << "seed.path"
                               << "seed";
    QTest::newRow("swing") << "swing"
                           << "feel";
    QTest::newRow("text") << "text"
                          << "";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("letter case counts") << "Mood"
                                        << "";
}

void SummonTablesTest::cardForField() {
    QFETCH(QString, field);
    QFETCH(QString, card);
    const std::optional<QString> found = summon::summonCardForField(field);
    QCOMPARE(found.value_or(QString()), card);
    // The comparison above cannot tell a missing card from one with an empty name, so presence is
    // checked on its own.
    QCOMPARE(found.has_value(), !card.isEmpty());
    if (found) {
        QVERIFY(summon::isSummonCard(*found));
    }
}

void SummonTablesTest::keyCaption_data() {
    // Variants let a row tell an absent value from an empty string, which a plain string column
    // would blur.
    QTest::addColumn<QVariant>("source");
    QTest::addColumn<QVariant>("caption");
    QTest::addColumn<QVariant>("text"); // null: none
    const QVariant none;
    QTest::newRow("genre default alone")
        << QVariant("genre_default") << none << QVariant("the genre's usual key");
    QTest::newRow("genre default with a caption")
        << QVariant("genre_default") << QVariant("E minor")
        << QVariant(QStringLiteral("E minor \u00B7 the genre's usual key"));
    // The caption already mentions the genre, in any letter case, so the usual-key phrase is not
    // added a second time.
    QTest::newRow("a caption naming the genre")
        << QVariant("genre_default") << QVariant("E minor, the GENRE's home")
        << QVariant("E minor, the GENRE's home");
    QTest::newRow("seed without a caption")
        << QVariant("seed") << none << QVariant("from your seed");
    QTest::newRow("seed with a caption")
        << QVariant("seed") << QVariant(QStringLiteral("A minor \u2014 from your seed"))
        << QVariant(QStringLiteral("A minor \u00B7 from your seed"));
    // Only the dash itself is replaced. Spaces around it stay as they were, so the second dot has
    // none.
    QTest::newRow("em dashes become middle dots")
        << QVariant("said") << QVariant(QStringLiteral("F\u266F \u2014 as you said\u2014twice"))
        << QVariant(QStringLiteral("F\u266F \u00B7 as you said\u00B7twice"));
    QTest::newRow("other source without a caption") << QVariant("said") << none << none;
    QTest::newRow("nothing and an empty caption") << none << QVariant("") << none;
    QTest::newRow("nothing at all") << none << none << none;
}

void SummonTablesTest::keyCaption() {
    QFETCH(QVariant, source);
    QFETCH(QVariant, caption);
    QFETCH(QVariant, text);
    const auto opt = [](const QVariant& v) {
        return v.isValid() ? std::optional<QString>(v.toString()) : std::nullopt;
    };
    QCOMPARE(summon::keyCaptionText(opt(source), opt(caption)), opt(text));
}

void SummonTablesTest::fileNames_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("tonic"); // -1: none
    QTest::addColumn<bool>("minor");
    QTest::addColumn<double>("bpm"); // 0: none
    QTest::newRow("Loop_Am_120bpm") << "/x/Loop_Am_120bpm.wav" << 9 << true << 120.0;
    QTest::newRow("pad F# minor 90 BPM") << "pad F# minor 90 BPM.aif" << 6 << true << 90.0;
    // B is 11 and the flat lowers it to 10. The 140 is not read as a tempo because no bpm follows
    // it.
    QTest::newRow("Bb_loop_140") << "Bb_loop_140.wav" << 10 << false << 0.0;
    QTest::newRow("Drums 128 bpm") << "Drums 128 bpm.wav" << -1 << false << 128.0;
    // After a hyphen the word minor does not count, unlike after the space in "F# minor" above;
    // the tonic is still read.
    QTest::newRow("A-minor") << "A-minor.wav" << 9 << false << 0.0;
    QTest::newRow("Beat 300bpm") << "Beat 300bpm.wav" << -1 << false << 0.0;
    // Four digits give their last three, 200, while the 300 in the row above gives no tempo at
    // all.
    QTest::newRow("Beat 1200bpm") << "Beat 1200bpm.wav" << -1 << false << 200.0;
    QTest::newRow("G - 90-bpm") << "G - 90-bpm.wav" << 7 << false << 90.0;
    // The later Am is taken, not the C before it, which would give tonic 0.
    QTest::newRow("C to Am") << "C to Am.wav" << 9 << true << 0.0;
    QTest::newRow("flat sign") << QStringLiteral("keys_E\u266D_Major.wav") << 3 << false << 0.0;
    // C is 0, and one semitone down wraps round to 11 rather than going to -1.
    QTest::newRow("Cb wraps") << "Cb.wav" << 11 << false << 0.0;
    // Only .wav is removed. Cutting at the first dot of the name would lose the 120bpm.
    QTest::newRow("only the last extension goes") << "/a.b/Am.120bpm.wav" << 9 << true << 120.0;
    QTest::newRow("a folder's key does not count") << "/Am/loop 95bpm.wav" << -1 << false << 95.0;
    QTest::newRow("empty") << "" << -1 << false << 0.0;
}

void SummonTablesTest::fileNames() {
    QFETCH(QString, path);
    QFETCH(int, tonic);
    QFETCH(bool, minor);
    QFETCH(double, bpm);
    const engine::SeedDetected d = summon::analyseFileName(path);
    if (tonic < 0) {
        QVERIFY(!d.tonic);
        // Without a tonic the mode is absent too, not false, so the minor column is ignored for
        // these rows.
        QVERIFY(!d.minor);
    } else {
        QCOMPARE(d.tonic, std::optional<qint64>(tonic));
        QCOMPARE(d.minor, std::optional<bool>(minor));
    }
    if (bpm == 0) {
        QVERIFY(!d.bpm);
        // Confidence follows the tempo alone: "A-minor" has a key but stays at 0.3, while "Drums
        // 128 bpm" has no key and reaches 0.8.
        QCOMPARE(d.confidence, std::optional<double>(0.3));
    } else {
        QCOMPARE(d.bpm, std::optional<double>(bpm));
        QCOMPARE(d.confidence, std::optional<double>(0.8));
    }
}

// The moc include that follows is needed because the Q_OBJECT class is defined in this source file
// and not in a header.
VELMORIN_TEST(tst_summon_tables, SummonTablesTest, Core)
#include "tst_summon_tables.moc"
