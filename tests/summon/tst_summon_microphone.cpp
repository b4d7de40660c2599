// The computer's microphone against a sound server of the test's own: it
// records from the input that is the system's default when it opens, not
// from the one that was the default when the toolkit started.

#include "PulseRig.h"
#include "TestClass.h"
#include "summon/model/SpeechSources.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QTest>

class SummonMicrophoneTest : public QObject {
    Q_OBJECT

private slots:
    void opensTheSystemsDefaultInput() {
        pulse::PrivateServer server;
        QString reason;
        if (!server.start(&reason)) {
            QSKIP(qPrintable(QStringLiteral("no sound server of the test's own: ") + reason));
        }
        QTRY_COMPARE(QMediaDevices::defaultAudioInput().description(),
                     QStringLiteral("Simulated Microphone"));
        QVERIFY(server.setDefaultSource(QStringLiteral("usbmic")));

        const auto source = summon::microphoneSourceFactory()();
        QCOMPARE(source->open([](const summon::SpeechChunk&) {}, [] {}), std::nullopt);
        // One line per recording stream ("index, input's index, ...") and
        // per input ("index, name, ...").
        const auto column = [&server](const QString& list, int field) {
            QString text;
            server.pactl({QStringLiteral("list"), QStringLiteral("short"), list}, &text);
            QStringList out;
            for (const QString& line : text.split(u'\n', Qt::SkipEmptyParts)) {
                out << line.section(u'\t', field, field);
            }
            return out;
        };
        QTRY_COMPARE(column(QStringLiteral("source-outputs"), 1).size(), 1);
        const QStringList names = column(QStringLiteral("sources"), 1);
        const QStringList indexes = column(QStringLiteral("sources"), 0);
        QCOMPARE(column(QStringLiteral("source-outputs"), 1).first(),
                 indexes.value(names.indexOf(QStringLiteral("usbmic"))));
        source->close();
    }
};

VELMORIN_TEST(tst_summon_microphone, SummonMicrophoneTest, Core)
#include "tst_summon_microphone.moc"
