// How often the live overlay asks for frames, from the frame it just drew.

#include "TestClass.h"
#include "songmap/view/OverlayPace.h"

#include <QtTest>

using songmap::LiveMapFrame;
using songmap::OverlayPace;

// Checks how songmap::overlayPace turns one drawn frame and a drag flag into a pace: every,
// breathing or rest. Each row of pace_data holds a transport, a running flag, a short text naming
// one extra condition and the expected pace; pace builds the frame through frameAt, applies the
// text and compares. The metatype declaration lets the enum travel through QTest's columns.
Q_DECLARE_METATYPE(songmap::OverlayPace)

namespace {

LiveMapFrame frameAt(const QString& transport, bool running) {
    LiveMapFrame f;
    f.t = 100;
    f.model.transport = transport;
    f.clock.running = running;
    return f;
}

} // namespace

class OverlayPaceTest : public QObject {
    Q_OBJECT

private slots:
    void pace_data() {
        QTest::addColumn<QString>("transport");
        QTest::addColumn<bool>("running");
        QTest::addColumn<QString>("extra");
        QTest::addColumn<OverlayPace>("pace");
        const QString playing = QStringLiteral("playing");
        const QString paused = QStringLiteral("paused");
        const QString stopped = QStringLiteral("stopped");
        QTest::newRow("playing") << playing << true << "" << OverlayPace::every;
        QTest::newRow("paused: the caption breathes")
            << paused << false << "" << OverlayPace::breathing;
        QTest::newRow("stopped: nothing moves") << stopped << false << "" << OverlayPace::rest;
        // Paused alone breathes; the two review flags that pace sets for this row bring it down to
        // rest.
        QTest::newRow("paused at the frontier while listening")
            << paused << false << "frontier" << OverlayPace::rest;
        QTest::newRow("drag while stopped") << stopped << false << "drag" << OverlayPace::every;
        QTest::newRow("flash playing out") << stopped << false << "flash 1.0" << OverlayPace::every;
        QTest::newRow("flash over") << stopped << false << "flash 2.0" << OverlayPace::rest;
        // Once the flash is over, the transport decides again: paused breathes where stopped
        // rests.
        QTest::newRow("flash over, paused")
            << paused << false << "flash 2.0" << OverlayPace::breathing;
        QTest::newRow("live loop draft") << stopped << false << "draft live" << OverlayPace::every;
        QTest::newRow("draft gliding to its snapped span")
            << stopped << false << "draft gliding" << OverlayPace::every;
        QTest::newRow("draft settled") << stopped << false << "draft settled" << OverlayPace::rest;
    }

    void pace() {
        QFETCH(QString, transport);
        QFETCH(bool, running);
        QFETCH(QString, extra);
        QFETCH(OverlayPace, pace);
        LiveMapFrame f = frameAt(transport, running);
        if (extra == QLatin1String("frontier")) {
            f.model.reviewing = true;
            f.model.atFrontier = true;
        } else if (extra.startsWith(QLatin1String("flash "))) {
            f.flash = songmap::OverlayFlash{};
            // The text after the six characters of "flash " is the flash's age in the units of t:
            // "flash 1.0" gives 100 - 1 = 99, and "flash 2.0" gives 98.
            f.flash->at = f.t - extra.mid(6).toDouble();
        } else if (extra == QLatin1String("draft live")) {
            f.loopDraft = songmap::OverlayLoopDraft{4.3, 2.1, 4, 2, true, false};
        } else if (extra == QLatin1String("draft gliding")) {
            f.loopDraft = songmap::OverlayLoopDraft{4.3, 2.1, 4, 2, false, true};
        } else if (extra == QLatin1String("draft settled")) {
            // Both pairs of numbers already agree, so nothing is left to glide; the flags match
            // the gliding row, where 4.3 and 2.1 still differ from 4 and 2.
            f.loopDraft = songmap::OverlayLoopDraft{4, 2, 4, 2, false, true};
        }
        // A drag is not part of the frame, so it goes in as the second argument.
        QCOMPARE(songmap::overlayPace(f, extra == QLatin1String("drag")), pace);
    }
};

VELMORIN_TEST(tst_overlaypace, OverlayPaceTest, Gui)
#include "tst_overlaypace.moc"
