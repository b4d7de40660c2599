// Following the system's default output while the window runs, against a
// sound server of the test's own and the simulated engine: each new default
// is logged and followed at once, and neither a reconnect nor "Follow system
// default" takes the engine back to a default the system has left.

#include "LinkRig.h"
#include "PulseRig.h"
#include "TestClass.h"
#include "lanes/model/Devices.h"
#include "lanes/model/LanesInstall.h"

#include <QTemporaryDir>

namespace {

constexpr int followMs = 15000;

QString followRequest(const QString& name) {
    return QStringLiteral(R"({"value":{"follow":true,"name":"%1"}})").arg(name);
}

QStringList visibleToastTitles(const engine::EngineClient& client) {
    QStringList out;
    for (const engine::Toast& t : client.toasts()->visible()) {
        out << t.title + QStringLiteral(" · ") + t.detail;
    }
    return out;
}

} // namespace

class OutputFollowTest : public QObject {
    Q_OBJECT

    pulse::PrivateServer server_;
    rig::Engines engines_;
    QTemporaryDir folder_;

    QString requestLog() const { return folder_.filePath(QStringLiteral("requests.log")); }

    static QStringList followLog(const lanes::Devices& devices) {
        QStringList out;
        for (const QString& line : rig::readLines(devices.outputLogPath())) {
            // "2024-01-01T00:00:00Z [port] message"
            out << line.section(u' ', 2);
        }
        return out;
    }

    static bool logged(const lanes::Devices& devices, const QString& beginning) {
        const QStringList lines = followLog(devices);
        return std::any_of(lines.cbegin(), lines.cend(),
                           [&](const QString& line) { return line.startsWith(beginning); });
    }

    QStringList deviceRequests() const {
        return rig::actionLines(requestLog(), QStringLiteral("audio_device"));
    }

private slots:
    void initTestCase() {
        QString reason;
        if (!server_.start(&reason)) {
            QSKIP(qPrintable(QStringLiteral("no sound server of the test's own: ") + reason));
        }
    }

    void cleanupTestCase() { engines_.stopAll(); }

    void followsEachNewDefault() {
        rig::clearSupportFolder();
        QDir(platform::logsFolder()).removeRecursively();
        const int port = rig::freePort();
        // Frequent snapshots, and a socket that ends every few seconds, so
        // that the client connects again and again while the default moves.
        engines_.start(port, {QStringLiteral("--interval-ms"), QStringLiteral("50"),
                              QStringLiteral("--close-after"), QStringLiteral("60"),
                              QStringLiteral("--request-log"), requestLog()});
        QTRY_VERIFY(rig::listening(port));
        rig::Client c(port);
        const lanes::LanesFeatures f = lanes::installLanes(c.client, c.link);
        const lanes::Devices& devices = *f.devices;
        c.link.start();
        QTRY_VERIFY_WITH_TIMEOUT(devices.outputConnectChecked, followMs);
        QTRY_VERIFY_WITH_TIMEOUT(
            logged(devices, QStringLiteral("default output from the sound server (")), followMs);
        QCOMPARE(devices.output().device, std::optional<QString>("Simulated Speakers"));

        // Each new default: its log line, the follow request, the engine
        // there and the toast; then back again, and once more.
        const QList<std::pair<QString, QString>> moves{
            {QStringLiteral("headphones"), QStringLiteral("Simulated Headphones")},
            {QStringLiteral("speakers"), QStringLiteral("Simulated Speakers")},
            {QStringLiteral("headphones"), QStringLiteral("Simulated Headphones")}};
        for (const auto& [sink, name] : moves) {
            const qsizetype asked = deviceRequests().count(followRequest(name));
            QVERIFY(server_.setDefaultSink(sink));
            QTRY_VERIFY2_WITH_TIMEOUT(logged(devices, QStringLiteral("system default -> ") + name +
                                                          QStringLiteral(" (default changed)")),
                                      qPrintable(followLog(devices).join(u'\n')), followMs);
            QTRY_COMPARE_WITH_TIMEOUT(deviceRequests().count(followRequest(name)), asked + 1,
                                      followMs);
            QTRY_COMPARE_WITH_TIMEOUT(devices.output().device, std::optional<QString>(name),
                                      followMs);
            QCOMPARE(devices.output().systemDefault, std::optional<QString>(name));
            QTRY_VERIFY_WITH_TIMEOUT(
                visibleToastTitles(c.client).contains(QStringLiteral("output moved to ") + name +
                                                      QStringLiteral(" · following the system "
                                                                     "default")),
                followMs);
        }

        // A reconnect finds the engine on the headphones, where the system's
        // default is, and leaves it there.
        const QString connectLine = QStringLiteral(
            "connect: engine on Simulated Headphones, system default Simulated Headphones, "
            "pinned no");
        QTRY_VERIFY2_WITH_TIMEOUT(followLog(devices).contains(connectLine),
                                  qPrintable(followLog(devices).join(u'\n')), followMs);
        const QStringList lines = followLog(devices);
        const QString next = lines.value(lines.indexOf(connectLine) + 1);
        QVERIFY2(!next.startsWith(QStringLiteral("audio_device")), qPrintable(next));
        QCOMPARE(devices.output().device, std::optional<QString>("Simulated Headphones"));

        // Pinned elsewhere, then "Follow system default": back to the
        // headphones, never to the speakers the system began with.
        f.devices->setOutputPin(QStringLiteral("USB Audio Interface"));
        QTRY_COMPARE_WITH_TIMEOUT(
            deviceRequests().last(),
            QStringLiteral(R"({"value":{"follow":false,"name":"USB Audio Interface"}})"), followMs);
        const qsizetype before = deviceRequests().size();
        f.devices->setOutputPin(std::nullopt);
        QTRY_VERIFY_WITH_TIMEOUT(deviceRequests().size() > before, followMs);
        for (const QString& request : deviceRequests().mid(before)) {
            QCOMPARE(request, followRequest(QStringLiteral("Simulated Headphones")));
        }
        QTRY_COMPARE_WITH_TIMEOUT(devices.output().device,
                                  std::optional<QString>("Simulated Headphones"), followMs);
    }
};

VELMORIN_TEST(tst_lanes_follow, OutputFollowTest, Core)
#include "tst_outputfollow.moc"
