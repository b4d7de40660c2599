// The engine's start-up error file is read only at its start, and an unknown
// text is shown only at its start, whatever the engine left there.
#include "TestClass.h"
#include "engine/link/StartupMessage.h"
#include "engine/link/TextFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Every call reuses one file name and truncates it, so a later call replaces the earlier content.
// The file closes on return, which puts all bytes on disk before the caller reads them.
QString writeFile(const QTemporaryDir& dir, const QByteArray& bytes) {
    const QString path = dir.filePath(u"engine-error.txt"_s);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(bytes);
    }
    return path;
}

} // namespace

class EngineErrorFileTest : public QObject {
    Q_OBJECT
private slots:
    void messageFromTheFile_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message"); // empty: none
        // The limit counts the kept text without the ellipsis, so a cut message is one character
        // longer than the limit.
        const QString longShown = QString(engine::startupMessageShownLimit, u'x') + QChar(0x2026);
        // The known phrase in the first line is enough, and the 2 MiB behind it must not change
        // the result.
        QTest::newRow("missing runtime, then a huge tail")
            << QByteArray("engine runtime not found\n") + QByteArray(1 << 21, 'z')
            << engine::missingEngineMessage();
        QTest::newRow("no free port")
            << QByteArray("  no free port on 127.0.0.1\n") << engine::noFreePortMessage();
        QTest::newRow("a short text, trimmed")
            << QByteArray("\n  python: bad magic \n") << u"python: bad magic"_s;
        QTest::newRow("a long text is cut") << QByteArray(10000, 'x') << longShown;
        QTest::newRow("only blank lines") << QByteArray("\n \n\t\n") << QString();
        // The 5000 spaces fill the whole 4096-byte prefix, so what is read counts as blank.
        QTest::newRow("a phrase beyond the first 4 KiB is not read")
            << QByteArray(5000, ' ') + "port 8777 is in use by another program" << QString();
        QTest::newRow("not UTF-8") << QByteArray("\xff\xfe bad") << QString();
    }
    void messageFromTheFile() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const auto shown = engine::engineStartupMessage(writeFile(dir, bytes), std::nullopt);
        // A missing message and an empty one compare alike here, which lets the table use an empty
        // string for none.
        QCOMPARE(shown.value_or(QString()), message);
        QVERIFY(!shown || shown->size() <= engine::startupMessageShownLimit + 1);
    }

    // A character cut by the limit is left out; the text before it stays.
    void readCapKeepsWholeCharacters() {
        QTemporaryDir dir;
        for (int pad = 0; pad < 4; ++pad) {
            // Moves the cut through the character: 4096 bytes leave 2 bytes of the first euro sign
            // at pad 0, exactly one whole sign at pad 1, then 1 and 2 bytes of the second sign at
            // pads 2 and 3.
            const QByteArray bytes = QByteArray(4094 - pad, 'a') + "€€€€"; // 3 bytes each
            const auto text = engine::readUtf8Prefix(writeFile(dir, bytes), 4096);
            QVERIFY2(text, qPrintable(QString::number(pad)));
            QVERIFY(text->toUtf8().size() <= 4096);
            QVERIFY(text->startsWith(QString(4094 - pad, u'a')));
            QVERIFY(!text->contains(QChar::ReplacementCharacter));
        }
        // A file within the limit comes whole.
        QCOMPARE(engine::readUtf8Prefix(writeFile(dir, "short €"), 4096),
                 std::optional<QString>(u"short €"_s));
        // A file that does not exist gives no value, as opposed to an empty text.
        QCOMPARE(engine::readUtf8Prefix(dir.filePath(u"none"_s), 4096), std::nullopt);
    }

    void shownCapDoesNotSplitASurrogatePair() {
        const QString emoji = QString::fromUtf8("😀");
        // The emoji takes two UTF-16 units, and its first half lands on the last unit the limit
        // allows. A plain cut would keep that half alone.
        const QString text =
            QString(engine::startupMessageShownLimit - 1, u'a') + emoji + u"tail"_s;
        const auto shown = engine::startupMessageForText(text);
        QVERIFY(shown);
        // The last character is the ellipsis, so the end of the kept text is one before it.
        QVERIFY(!shown->at(shown->size() - 2).isHighSurrogate());
        QVERIFY(shown->endsWith(QChar(0x2026)));
    }
};

VELMORIN_TEST(tst_engineerrorfile, EngineErrorFileTest, Core)
#include "tst_engineerrorfile.moc"
