// One running application per session, over a session bus of the test's
// own: the first start owns the name; a later start hands its files over and
// is told so; runs under other names stay apart.

#include "PrivateBus.h"
#include "TestClass.h"
#include "platform/HookBus.h"
#include "platform/SingleInstance.h"

#include <QDBusConnection>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <atomic>

using platform::SingleInstance;
using Role = SingleInstance::Role;

namespace {

// A later start, on a connection of its own in a thread of its own (its call
// waits for the owner, which answers from this thread's event loop).
class LaterStart : public QThread {
public:
    LaterStart(QString name, QStringList files)
        : name_(std::move(name))
        , files_(std::move(files)) {}
    std::atomic<int> role{-1};

protected:
    void run() override {
        const QString connection = QStringLiteral("later-%1").arg(quintptr(this));
        {
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, connection);
            SingleInstance later(name_, connection);
            role = static_cast<int>(later.claimOrHand(files_));
        }
        QDBusConnection::disconnectFromBus(connection);
    }

private:
    QString name_;
    QStringList files_;
};

int laterStart(const QString& name, const QStringList& files) {
    LaterStart later(name, files);
    later.start();
    while (!later.wait(10)) {
        QCoreApplication::processEvents(); // the owner answers here
    }
    return later.role;
}

} // namespace

class SingleInstanceTest : public QObject {
    Q_OBJECT

    bus::PrivateBus bus_;

private slots:
    void initTestCase() {
        QString reason;
        if (!bus_.start(&reason)) {
            QSKIP(qPrintable(reason));
        }
    }

    // The usual engine and no tag share one name; another port or a tag
    // make a name of their own.
    void namesKeepRunsApart_data() {
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("name");
        QTest::newRow("usual") << 8777 << QString() << QStringLiteral("com.quillfen.Velmorin");
        QTest::newRow("own port") << 9100 << QString()
                                  << QStringLiteral("com.quillfen.Velmorin.port9100");
        QTest::newRow("tag kept to name characters")
            << 8777 << QStringLiteral("ci run#7")
            << QStringLiteral("com.quillfen.Velmorin.tag_cirun7");
        QTest::newRow("tag of asterisks is none")
            << 8777 << QStringLiteral("***") << QStringLiteral("com.quillfen.Velmorin");
        QTest::newRow("both") << 9100 << QStringLiteral("a.b/c-d_e")
                              << QStringLiteral("com.quillfen.Velmorin.port9100.tag_abc-d_x5f_e");
        QTest::newRow("letters of any script stay")
            << 8777 << QStringLiteral("é2") << QStringLiteral("com.quillfen.Velmorin.tag__xe9_2");
    }
    void namesKeepRunsApart() {
        QFETCH(int, port);
        QFETCH(QString, tag);
        QFETCH(QString, name);
        QCOMPARE(SingleInstance::serviceNameFor(port, 8777, tag), name);
    }

    // Different tags in force never share a name, here or on the hooks'
    // service, however alike they are once written with the characters a bus
    // name holds.
    void tagsKeepNamesOfTheirOwn() {
        const QStringList tags{QStringLiteral("é2"),     QStringLiteral("ü2"),
                               QStringLiteral("2"),      QStringLiteral("é"),
                               QStringLiteral("_xe9_2"), QStringLiteral("_xe92"),
                               QStringLiteral("a_b"),    QStringLiteral("a__b"),
                               QString(65, u'a'),        QString(64, u'a')};
        QSet<QString> names;
        QSet<QString> hookServices;
        for (const QString& tag : tags) {
            names << SingleInstance::serviceNameFor(8777, 8777, tag);
            hookServices << platform::hookServiceName(tag);
        }
        QCOMPARE(names.size(), tags.size());
        QCOMPARE(hookServices.size(), tags.size());
    }

    // A later start hands its files to the first and ends; one without files
    // only brings the first forward. Once the first is gone, the next start
    // is the first.
    void laterStartsHandOver() {
        const QString name = SingleInstance::serviceNameFor(8777, 8777, QStringLiteral("handover"));
        {
            SingleInstance first(name);
            QCOMPARE(first.claimOrHand({}), Role::First);
            QSignalSpy activated(&first, &SingleInstance::activated);
            QSignalSpy opened(&first, &SingleInstance::openRequested);

            const QStringList files{QStringLiteral("/songs/Night Drive #2/song.velmorin"),
                                    QStringLiteral("/songs/Dawn 100%.velmorin")};
            QCOMPARE(laterStart(name, files), int(Role::Handed));
            QCOMPARE(activated.size(), 1);
            QCOMPARE(opened.size(), 1);
            QCOMPARE(opened.at(0).at(0).toStringList(), files);

            QCOMPARE(laterStart(name, {}), int(Role::Handed));
            QCOMPARE(activated.size(), 2);
            QCOMPARE(opened.size(), 1);

            // Another name is a run of its own.
            const QString other =
                SingleInstance::serviceNameFor(9100, 8777, QStringLiteral("handover"));
            QCOMPARE(laterStart(other, {}), int(Role::First));
            QCOMPARE(activated.size(), 2);
        }
        QCOMPARE(laterStart(name, {}), int(Role::First));
    }
};

VELMORIN_TEST(tst_singleinstance, SingleInstanceTest, Core)
#include "tst_singleinstance.moc"
