/*
 * Pins the text that the engine's helpers produce: numbers with fixed decimals, cleaned log lines,
 * pitch classes from key names and texts cut to length. The tables hold hand-picked edge cases.
 * cleanLogLine is also compared on random texts with a plain reference built from five regular
 * expressions, and called from pool threads at once. A change to its rules therefore has to be
 * made in the table and in the reference as well.
 */
#include "TestClass.h"
#include "engine/wire/DecimalText.h"
#include "engine/wire/EngineText.h"

#include <QHash>
#include <QLocale>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>
#include <QThreadPool>
#include <QtConcurrent>
#include <cmath>
#include <numeric>

using namespace engine;

class TestEngineText : public QObject {
    Q_OBJECT

private slots:
    // Numbers written as C's printf writes them: exact binary value, ties to
    // even, a point whatever the locale.
    void printfFixed_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("expected");
        // 0.125 and 0.375 are exact in binary, so their hundredths 12.5 and 37.5 are true ties and
        // go to the even 12 and 38.
        QTest::newRow("tie down to even") << 0.125 << 2 << "0.12";
        QTest::newRow("tie up to even") << 0.375 << 2 << "0.38";
        QTest::newRow("negative tie") << -0.125 << 2 << "-0.12";
        // The double nearest to 2.675 lies slightly below it, so this is no tie and goes down to
        // 2.67.
        QTest::newRow("just below a half") << 2.675 << 2 << "2.67";
        QTest::newRow("padded") << 0.5 << 2 << "0.50";
        QTest::newRow("whole") << 1.0 << 2 << "1.00";
        QTest::newRow("negative zero") << -0.0 << 2 << "-0.00";
        QTest::newRow("large") << 1e20 << 2 << "100000000000000000000.00";
        QTest::newRow("no decimals, tie to even") << 2.5 << 0 << "2";
        QTest::newRow("not a number") << std::nan("") << 2 << "nan";
        QTest::newRow("infinite") << -HUGE_VAL << 2 << "-inf";
    }
    void printfFixed() {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, expected);
        QCOMPARE(engine::wire::printfFixed(value, decimals), expected);
        // twoDecimals has to agree with printfFixed on each row that asks for two decimals, the
        // signed zero, nan and infinity included.
        if (decimals == 2) {
            QCOMPARE(engine::wire::twoDecimals(value), expected);
        }
        // The user's locale does not change the decimal mark.
        const QLocale before;
        // German writes 0,50 where C writes 0.50, so a result that used the default locale would
        // differ here.
        QLocale::setDefault(QLocale(QLocale::German));
        QCOMPARE(engine::wire::printfFixed(value, decimals), expected);
        QLocale::setDefault(before);
    }

    void cleanLogLine_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Without a [ or ( the text comes back untouched, so neither the double space nor the
        // small first letter changes. With one of them, the spaces and the first letter are tidied
        // too, even where the bracket itself stays.
        QTest::newRow("untouched without brackets") << "no brackets  here"
                                                    << "no brackets  here";
        QTest::newRow("untouched keeps outer spaces") << "  padded "
                                                      << "  padded ";
        QTest::newRow("speaker tag") << "Drum Kit [ABC]: loaded"
                                     << "Loaded";
        QTest::newRow("one-word speaker") << "Mira [DSP] warming up"
                                          << "Warming up";
        QTest::newRow("aside with number and colon") << "bass (Voice 2: soft) enters"
                                                     << "Bass enters";
        QTest::newRow("code before a comma") << "kick [FX] , then"
                                             << "Kick, then";
        QTest::newRow("code in the middle") << "loaded [OK] fine"
                                            << "Loaded fine";
        QTest::newRow("single capital code stays") << "see [A] here"
                                                   << "See [A] here";
        QTest::newRow("lower-case aside stays") << "keep (this) aside"
                                                << "Keep (this) aside";
        QTest::newRow("aside with capital number") << "lead (Take B12) ready"
                                                   << "Lead ready";
        // The part after the colon may not hold parentheses, so the outer pair does not match, and
        // (b) starts with a small letter.
        QTest::newRow("nested parentheses keep the outer") << "x (Note: a (b) c) y"
                                                           << "X (Note: a (b) c) y";
        QTest::newRow("space before punctuation") << "done (Voice) ."
                                                  << "Done.";
        QTest::newRow("unicode spaces") << "\u2003Mira [DSP]\u00a0:\u2003ok"
                                        << "Ok";
        // Trimming takes tabs and spaces but no line breaks. The text therefore still starts with
        // a line break, which is why note keeps its small n.
        QTest::newRow("line break stays inside trimming") << "\nnote [AB] x\n"
                                                          << "\nnote x\n";
        QTest::newRow("tab trimmed") << "\tkick [FX]\t"
                                     << "Kick";
        QTest::newRow("only a tag") << "Drum Kit [ABC]:"
                                    << "";
        QTest::newRow("accented first letter") << "\u00e9cho (Voice)"
                                               << "\u00c9cho";
        // The upper case of ß is two letters, so the text grows by one when its first letter is
        // raised.
        QTest::newRow("sharp s") << "\u00dfass (Voice)"
                                 << "SSass";
        QTest::newRow("digit first") << "2 bars (Voice)"
                                     << "2 bars";
        QTest::newRow("unicode digits in an aside") << "a (Take \u0663) b"
                                                    << "A b";
        QTest::newRow("empty") << ""
                               << "";
    }
    void cleanLogLine() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(engine::cleanLogLine(text), expected);
    }

    // Most texts skip the expression engine; the result must be the one the
    // five expressions give when every one of them runs.
    void cleanLogLineMatchesTheFullExpressionRun() {
        // The slow form of the cleaning, with each expression run in turn. The order matters: the
        // speaker tag goes first, because the second expression alone would take [DSP] out of Mira
        // [DSP] and leave the name behind.
        const auto reference = [](QString text) {
            if (!text.contains(u'[') && !text.contains(u'(')) {
                return text;
            }
            // Keyed by the address of the pattern literal, which stays the same from call to call,
            // so each pattern is compiled once for the 20000 rounds. No lock is needed, as the
            // test calls reference from its own thread alone.
            static QHash<const char*, QRegularExpression> compiled;
            const auto re = [](const char* pattern) -> const QRegularExpression& {
                auto it = compiled.find(pattern);
                if (it == compiled.end()) {
                    it = compiled.insert(
                        pattern,
                        QRegularExpression(QString::fromLatin1(pattern),
                                           QRegularExpression::UseUnicodePropertiesOption));
                }
                // Good until the next insertion into the hash; each caller uses it up within its
                // own replace.
                return *it;
            };
            text.replace(
                re(R"re(^\s*[A-Z][A-Za-z.'-]+(?:\s+[A-Z][A-Za-z.'-]+)?\s*\[[A-Z]{2,}\]\s*:?\s*)re"),
                " ");
            text.replace(re(R"re(\s*\[[A-Z]{2,}\]\s*:?\s*)re"), " ");
            // Space after the aside is not matched, so bass (Voice 2: soft) enters becomes bass,
            // two spaces, enters. The last expression reduces such runs to one.
            text.replace(re(R"re(\s*\(\s*[A-Z][a-z]+(?:\s+[A-Z]?\d+)?(?:\s*:[^()]*)?\s*\))re"),
                         " ");
            text.replace(re(R"re(\s+([.,;:]))re"), "\\1");
            text.replace(re(R"re(\s{2,})re"), " ");
            qsizetype begin = 0;
            qsizetype end = text.size();
            const auto horizontal = [](QChar c) {
                return c == u'\t' || c.category() == QChar::Separator_Space;
            };
            while (begin < end && horizontal(text[begin])) {
                ++begin;
            }
            while (end > begin && horizontal(text[end - 1])) {
                --end;
            }
            text = text.mid(begin, end - begin);
            if (!text.isEmpty() && text[0].isLower()) {
                text[0] = text[0].toUpper();
            }
            return text;
        };
        // Loose brackets and words can join into whole, broken or nested tags, while [FX] and the
        // Take aside make full matches more frequent.
        const QStringList pieces{"[",      "]",
                                 "(",      ")",
                                 "AB",     "Kit",
                                 "Voice",  "a",
                                 "x",      "2",
                                 "B7",     ":",
                                 ".",      ",",
                                 ";",      " ",
                                 "  ",     "\t",
                                 "\n",     "\u00a0",
                                 "\u2003", "'",
                                 "-",      "Ab",
                                 "[FX]",   "(Take 3: soft)",
                                 "\u0663"};
        // A fixed seed, so that a failing text turns up again on the next run.
        QRandomGenerator random(7);
        for (int round = 0; round < 20000; ++round) {
            QString text;
            const int count = 1 + int(random.bounded(12));
            for (int i = 0; i < count; ++i) {
                text += pieces[random.bounded(pieces.size())];
            }
            QCOMPARE(engine::cleanLogLine(text), reference(text));
        }
    }

    // The compiled patterns are shared by every decoding thread.
    void cleanLogLineFromManyThreads() {
        QList<int> runs(64);
        std::iota(runs.begin(), runs.end(), 0);
        const QList<QString> results = QtConcurrent::blockingMapped(runs, [](int i) {
            return engine::cleanLogLine(QStringLiteral("Drum Kit [ABC]: loaded %1").arg(i));
        });
        // blockingMapped keeps the order of its input, so result i belongs to run i, and a text
        // mixed up between threads would show a wrong number.
        for (int i = 0; i < results.size(); ++i) {
            QCOMPARE(results[i], QStringLiteral("Loaded %1").arg(i));
        }
    }

    void pitchClassFromName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<std::optional<int>>("expected");
        // A row's values must have exactly the column's type, so a bare int would not do for an
        // optional column.
        const auto pc = [](int n) { return std::optional<int>(n); };
        QTest::newRow("C") << "C" << pc(0);
        QTest::newRow("c") << "c" << pc(0);
        QTest::newRow("F#") << "F#" << pc(6);
        QTest::newRow("F sharp sign") << "F\u266F" << pc(6);
        QTest::newRow("Bb") << "Bb" << pc(10);
        QTest::newRow("B flat sign") << "B\u266D" << pc(10);
        // The sum wraps round the octave of 12: C flat is 0 - 1, taken as 11, and B sharp is 11 +
        // 1, taken as 0.
        QTest::newRow("Cb") << "Cb" << pc(11);
        QTest::newRow("B#") << "B#" << pc(0);
        QTest::newRow("Ebb") << "Ebb" << pc(2);
        QTest::newRow("Abm") << "Abm" << pc(8);
        // The first letter counts in either case, but just a small b behind it is a flat: BB is a
        // plain B, bb is B flat.
        QTest::newRow("BB") << "BB" << pc(11);
        QTest::newRow("bb") << "bb" << pc(10);
        QTest::newRow("A minor words") << "A minor" << pc(9);
        QTest::newRow("many sharps") << "G########" << pc(3);
        QTest::newRow("H") << "H" << std::optional<int>();
        QTest::newRow("empty") << "" << std::optional<int>();
        QTest::newRow("space first") << " C" << std::optional<int>();
        // The combining mark makes one character with the C, so the name does not start with a
        // plain letter.
        QTest::newRow("letter with accent") << "C\u0308" << std::optional<int>();
    }
    void pitchClassFromName() {
        QFETCH(QString, name);
        QFETCH(std::optional<int>, expected);
        QCOMPARE(engine::pitchClassFromName(name), expected);
    }

    void firstCharacters() {
        QCOMPARE(engine::firstCharacters("abc", 5), QStringLiteral("abc"));
        QCOMPARE(engine::firstCharacters("abcdef", 3), QStringLiteral("abc"));
        // A flag is one character of four code units.
        const QString flags = QStringLiteral("\U0001F1E9\U0001F1EA").repeated(3);
        // Two flags take 2 times 4 = 8 code units, while a cut after two code units would split
        // the first flag.
        QCOMPARE(engine::firstCharacters(flags, 2), flags.left(8));
        QCOMPARE(engine::firstCharacters(flags, 3), flags);
    }

    void cutText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("graphemes");
        QTest::addColumn<int>("codePoints");
        QTest::addColumn<QString>("expected");
        const QString acute = QStringLiteral("\u0301");
        const QString e = QStringLiteral("e") + acute; // é as a letter and its mark
        const QString flag = QStringLiteral("\U0001F1E9\U0001F1EA");
        // A family: four people joined by three zero-width joiners, one character.
        const QString family =
            QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466");
        QTest::newRow("empty") << QString() << 3 << 4 << QString();
        QTest::newRow("within both") << QStringLiteral("Lift off") << 8 << 4 << "Lift off";
        QTest::newRow("letters past the count") << QStringLiteral("abcdef") << 3 << 4 << "abc";
        QTest::newRow("CR LF is one character")
            << QStringLiteral("a\r\nbc") << 2 << 4 << QStringLiteral("a\r\n");
        QTest::newRow("letters with marks counted as one each")
            << e.repeated(5) << 3 << 4 << e.repeated(3);
        // The limits work separately: a with ten marks is one character of 11 code points, cut to
        // 4, and the b after it still fits the count.
        QTest::newRow("marks past the limit dropped")
            << QStringLiteral("a") + acute.repeated(10) + QStringLiteral("b") << 5 << 4
            << QStringLiteral("a") + acute.repeated(3) + QStringLiteral("b");
        QTest::newRow("every long character cut, the count kept")
            << (QStringLiteral("x") + acute.repeated(6)).repeated(3) + QStringLiteral("yz") << 4
            << 2 << (QStringLiteral("x") + acute).repeated(3) + QStringLiteral("y");
        QTest::newRow("surrogate pairs never split")
            << flag.repeated(3) << 2 << 4 << flag.repeated(2);
        QTest::newRow("emoji sequence within the limit kept")
            << family + QStringLiteral("!") << 2 << 7 << family + QStringLiteral("!");
        QTest::newRow("emoji sequence past the limit cut by code points")
            << family + QStringLiteral("!") << 2 << 3
            << QStringLiteral("\U0001F468\u200D\U0001F469!");
        QTest::newRow("a million letters")
            << QString(1'000'000, u'k') << 200 << 16 << QString(200, u'k');
        // The letter a and 15 marks make up the 16 code points allowed, and three characters are
        // far below 200.
        QTest::newRow("one letter carrying a million marks")
            << QStringLiteral("a") + acute.repeated(1'000'000) + QStringLiteral("bc") << 200 << 16
            << QStringLiteral("a") + acute.repeated(15) + QStringLiteral("bc");
    }
    void cutText() {
        QFETCH(QString, text);
        QFETCH(int, graphemes);
        QFETCH(int, codePoints);
        QFETCH(QString, expected);
        const QString cut = engine::cutText(text, graphemes, codePoints);
        QCOMPARE(cut, expected);
        // Cutting again changes nothing.
        QCOMPARE(engine::cutText(cut, graphemes, codePoints), cut);
    }

    void cutTextKeepsATextWithinItsLimitsAsItIs() {
        const QString text = QStringLiteral("Br\u00FCcke \u00E9t\u00E9 \u0915\u094D\u0937");
        // Comparing the data pointers shows more than equal text: a text within its limits comes
        // back sharing its buffer, with no copy made. The last cluster has three code points,
        // below the 16 allowed.
        QCOMPARE(engine::cutText(text, 200, 16).constData(), text.constData());
        QCOMPARE(engine::cutLabel(text).constData(), text.constData());
    }
};

VELMORIN_TEST(tst_wire_enginetext, TestEngineText, Core)
#include "tst_enginetext.moc"
