#include "FakeStream.h"
#include "PageServer.h"
#include "TestClass.h"
#include "engine/link/EngineStream.h"
#include "engine/wire/Snapshot.h"

#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <QtEndian>
#include <atomic>

// The stream against the kit's fake engine stream, on a thread of its own so
// that it keeps sending while the test holds up the main thread.
class StreamTest : public QObject {
    Q_OBJECT

    QThread thread_;
    kit::FakeStream* sender_ = nullptr;
    QUrl url_;
    // Each message is its bar number; every decode is counted.
    QSemaphore decodes_;
    QList<qint64> bars_;

    engine::SnapshotDecoder decoder() {
        return [this](const QByteArray& bytes) {
            auto snapshot = std::make_shared<engine::Snapshot>();
            snapshot->bar = bytes.toLongLong();
            decodes_.release();
            return std::shared_ptr<const engine::Snapshot>(std::move(snapshot));
        };
    }

    void send(const QList<QByteArray>& messages) {
        QMetaObject::invokeMethod(sender_, [s = sender_, messages] { s->send(messages); });
    }

    // Holds up the main thread, without running its events, until `count`
    // more messages have been decoded.
    void blockUntilDecoded(int count) { QVERIFY(decodes_.tryAcquire(count, 60000)); }

    void open(engine::EngineStream& stream) {
        const int before = sender_->connections;
        stream.open(url_);
        QTRY_COMPARE(sender_->connections.load(), before + 1);
    }

private slots:
    void init() {
        sender_ = new kit::FakeStream;
        sender_->moveToThread(&thread_);
        thread_.start();
        quint16 port = 0;
        QMetaObject::invokeMethod(
            sender_, [&] { port = sender_->listen(); }, Qt::BlockingQueuedConnection);
        QVERIFY(port != 0);
        url_ = QUrl(QStringLiteral("ws://127.0.0.1:%1/ws").arg(port));
        bars_.clear();
        decodes_.acquire(decodes_.available());
    }

    void cleanup() {
        QMetaObject::invokeMethod(
            sender_, [s = sender_] { delete s; }, Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }

    // After a stall only the newest snapshot is applied; the states decoded
    // meanwhile are skipped, not replayed.
    void aStalledMainThreadGetsOnlyTheNewest() {
        engine::EngineStream stream(decoder());
        QObject::connect(
            &stream, &engine::EngineStream::snapshot, &stream,
            [this](const std::shared_ptr<const engine::Snapshot>& s) { bars_ << s->bar; });
        open(stream);
        send({"1"});
        QTRY_COMPARE(bars_, QList<qint64>{1});
        QVERIFY(decodes_.tryAcquire(1));

        send({"2", "3", "4", "5", "6"});
        blockUntilDecoded(5);
        QTRY_COMPARE(bars_.last(), 6);
        // The sixth may still have been on its way into the slot when the main
        // thread went on; nothing older than the fifth is ever handed on.
        QVERIFY2(bars_ == (QList<qint64>{1, 6}) || bars_ == (QList<qint64>{1, 5, 6}),
                 qPrintable(QString::number(bars_.size())));
    }

    // A snapshot still waiting from the previous socket is dropped.
    void aWaitingSnapshotOfAnEarlierSocketIsDropped() {
        engine::EngineStream stream(decoder());
        QObject::connect(
            &stream, &engine::EngineStream::snapshot, &stream,
            [this](const std::shared_ptr<const engine::Snapshot>& s) { bars_ << s->bar; });
        open(stream);
        send({"1"});
        QTRY_COMPARE(bars_, QList<qint64>{1});
        QVERIFY(decodes_.tryAcquire(1));

        send({"7"});
        blockUntilDecoded(1);
        stream.open(url_); // a new socket before the waiting snapshot is taken
        QTRY_COMPARE(sender_->connections.load(), 2);
        send({"8"});
        QTRY_COMPARE(bars_.last(), 8);
        QCOMPARE(bars_, (QList<qint64>{1, 8}));
    }

    // A message over the limit is refused while it arrives: the socket fails
    // long before the rest would have been gathered.
    void aMessageOverTheLimitIsRefusedAsItArrives_data() {
        QTest::addColumn<QList<qint64>>("frames"); // payload sizes; the last is never sent whole
        QTest::addColumn<qint64>("sent");          // bytes of payload actually written
        QTest::newRow("one frame announcing 250 MB") << QList<qint64>{250'000'000} << qint64(65536);
        QTest::newRow("fragments past 32 MiB")
            << QList<qint64>(5, 8 * 1024 * 1024) << qint64(5) * 8 * 1024 * 1024;
    }
    void aMessageOverTheLimitIsRefusedAsItArrives() {
        QFETCH(QList<qint64>, frames);
        QFETCH(qint64, sent);
        kit::PageServer server("not a stream");
        server.setAcceptSockets(true);
        const quint16 port = server.listen();
        QVERIFY(port != 0);
        engine::EngineStream stream(decoder());
        bool failed = false;
        QObject::connect(&stream, &engine::EngineStream::failed, &stream,
                         [&failed] { failed = true; });
        stream.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/ws").arg(port)));
        QTRY_VERIFY(!server.requestsStartingWith("GET /ws ").isEmpty());

        // Binary frames without the final bit, as an engine streaming a huge
        // message would send them; the message never ends.
        QByteArray bytes;
        qint64 left = sent;
        for (qsizetype i = 0; i < frames.size() && left > 0; ++i) {
            bytes += char(i == 0 ? 0x02 : 0x00);
            bytes += char(127);
            char length[8];
            qToBigEndian(quint64(frames[i]), length);
            bytes += QByteArray(length, 8);
            const qint64 payload = std::min(left, frames[i]);
            bytes += QByteArray(payload, 'x');
            left -= payload;
        }
        QCOMPARE(server.writeOnSockets(bytes), 1);
        QTRY_VERIFY_WITH_TIMEOUT(failed, 30000);
        QVERIFY(!stream.hasSocket());
        QVERIFY(decodes_.available() == 0);
    }
};

VELMORIN_TEST(tst_link_stream, StreamTest, Core)
#include "tst_stream.moc"
