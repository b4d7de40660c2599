/*
 * Checks a list model of short notices that shows three at a time and holds the rest in a queue. A
 * posted toast is cleaned, compared with the visible ones, then shown or queued; a free place,
 * whether from a timeout or a dismissal, brings in the next from the queue. The fixture drives the
 * timeouts with manual time starting at 100, so expiry moments are exact. Pending tasks are
 * counted too, to prove that closed toasts leave no timer behind.
 */
#include "TestClass.h"
#include "engine/model/ToastModel.h"

#include <QSignalSpy>
#include <QTest>

using engine::ManualTimeBase;
using engine::Toast;
using engine::ToastModel;

namespace {

Toast notice(const QString& title, const QString& detail = {}) {
    Toast t;
    t.title = title;
    t.detail = detail;
    return t;
}

QStringList titles(const ToastModel& m) {
    QStringList out;
    for (const Toast& t : m.visible()) {
        out << t.title;
    }
    return out;
}

// Member order matters: model uses time and its callback writes to motion, so both must be built
// before it and destroyed after it. The callback holds this, so a fixture must not be copied or
// moved.
struct ToastFixture {
    ManualTimeBase time{100};
    QList<double> motion;
    ToastModel model{time, [this](double s) { motion << s; }};
};

} // namespace

class ToastsTest : public QObject {
    Q_OBJECT
private slots:
    void cleansTexts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("spaced dash") << "Saved — song"
                                     << "Saved: song";
        QTest::newRow("bare dash") << "mix—stems"
                                   << "mix·stems";
        // Replacing bare dashes first would also hit the spaced one and give "a · b·c".
        QTest::newRow("both, spaced first") << "a — b—c"
                                            << "a: b·c";
        QTest::newRow("plain") << "nothing to do"
                               << "nothing to do";
    }
    void cleansTexts() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        ToastFixture f;
        f.model.post(notice(text, text), 5);
        QCOMPARE(f.model.visible().constFirst().title, expected);
        QCOMPARE(f.model.visible().constFirst().detail, expected);
    }

    void showsThreeAndQueuesTheRest() {
        ToastFixture f;
        for (const char* t : {"one", "two", "three", "four", "five"}) {
            f.model.post(notice(QString::fromLatin1(t)), 5);
        }
        QCOMPARE(titles(f.model), (QStringList{"one", "two", "three"}));
        QCOMPARE(f.model.queue().size(), 2);
        QCOMPARE(f.model.rowCount(), 3);
        // The callback fires when a toast appears, not when it is queued: five posts, three
        // entries.
        QCOMPARE(f.motion, (QList<double>{0.6, 0.6, 0.6}));

        // Closing the second shows the fourth with its own full duration.
        f.time.advance(4);
        // Now 104. Toast four starts its 5 seconds here and not when it was posted, so it lasts
        // until 109; five enters at 105 and lasts until 110.
        f.model.dismiss(f.model.visible().at(1).id);
        QCOMPARE(titles(f.model), (QStringList{"one", "three", "four"}));
        QCOMPARE(f.model.queue().size(), 1);
        f.time.advance(1); // one and three time out at 105, five comes in
        QCOMPARE(titles(f.model), (QStringList{"four", "five"}));
        f.time.advance(3.9);
        QCOMPARE(titles(f.model), (QStringList{"four", "five"}));
        f.time.advance(0.1); // four: shown at 104, gone at 109
        QCOMPARE(titles(f.model), (QStringList{"five"}));
        f.time.advance(1);
        QVERIFY(f.model.visible().isEmpty());
        QCOMPARE(f.time.pendingCount(), 0);
    }

    void dropsDuplicatesOfVisibleToasts() {
        ToastFixture f;
        f.model.post(notice("Saved", "song one"), 5);
        f.model.post(notice("Saved", "song one"), 5);
        QCOMPARE(f.model.visible().size(), 1);
        // Title and detail both count: the same title with another detail is a new toast.
        f.model.post(notice("Saved", "song two"), 5);
        QCOMPARE(f.model.visible().size(), 2);
        // Cleaning happens before the comparison.
        f.model.post(notice("Saved", "song — one"), 5);
        f.model.post(notice("Saved", "song: one"), 5);
        QCOMPARE(f.model.visible().size(), 3);
        f.time.advance(5);
        QVERIFY(f.model.visible().isEmpty());
        // Only visible toasts block a repeat, so the same text is accepted again after the first
        // has expired.
        f.model.post(notice("Saved", "song one"), 5);
        QCOMPARE(f.model.visible().size(), 1);
    }

    void queuedTwinOfAVisibleToastIsDropped() {
        ToastFixture f;
        f.model.post(notice("a"), 10);
        f.model.post(notice("b"), 10);
        f.model.post(notice("b"), 10); // its twin is visible: dropped at once
        f.model.post(notice("c"), 10);
        f.model.post(notice("d"), 10); // no visible twin: both copies queue
        // Duplicates are checked against visible toasts alone at this point, leaving d, d and e in
        // the queue.
        f.model.post(notice("d"), 10);
        f.model.post(notice("e"), 10);
        QCOMPARE(f.model.queue().size(), 3);
        f.model.dismiss(f.model.visible().at(0).id);
        QCOMPARE(titles(f.model), (QStringList{"b", "c", "d"}));
        // The second d meets its visible twin when its turn comes.
        f.model.dismiss(f.model.visible().at(0).id);
        // Closing b frees one place, yet two entries leave the queue: the second d is dropped and
        // e takes the place. Taking just one entry per free place would leave a gap.
        QCOMPARE(titles(f.model), (QStringList{"c", "d", "e"}));
        QVERIFY(f.model.queue().isEmpty());
    }

    void dismissWithoutIdTakesTheNewest() {
        ToastFixture f;
        f.model.dismiss(std::nullopt); // nothing visible: nothing happens
        f.model.post(notice("old"), 5);
        f.model.post(notice("new"), 5);
        QSignalSpy removed(&f.model, &QAbstractItemModel::rowsRemoved);
        f.model.dismiss(std::nullopt);
        QCOMPARE(titles(f.model), QStringList{"old"});
        QCOMPARE(removed.size(), 1);
        // The arguments of rowsRemoved are parent, first and last; row 1 is "new", the later of
        // the two.
        QCOMPARE(removed.at(0).at(1).toInt(), 1);
        QCOMPARE(f.time.pendingCount(), 1); // the closed toast's timer is gone
    }

    void lateOrUnknownDismissalIsHarmless() {
        ToastFixture f;
        f.model.post(notice("a"), 5);
        // Takes a copy, because the toast it comes from is gone after the first dismissal.
        const QUuid id = f.model.visible().constFirst().id;
        f.model.dismiss(id);
        f.model.dismiss(id);
        f.model.dismiss(QUuid::createUuid());
        QVERIFY(f.model.visible().isEmpty());
        QCOMPARE(f.time.pendingCount(), 0);
    }

    void exposesRolesToViews() {
        ToastFixture f;
        Toast t = notice("Exported mix.wav", "");
        t.kind = Toast::Kind::Exported;
        t.path = QStringLiteral("/tmp/mix.wav");
        f.model.post(t, 12);
        const QModelIndex i = f.model.index(0);
        const auto roles = f.model.roleNames();
        // Looks up the role number by name, as a view would. An unknown name gives 0, which is
        // Qt::DisplayRole, so a misspelt name does not fail by itself.
        auto role = [&](const char* name) { return roles.key(name); };
        QCOMPARE(f.model.data(i, role("title")).toString(), QStringLiteral("Exported mix.wav"));
        QCOMPARE(f.model.data(i, role("path")).toString(), QStringLiteral("/tmp/mix.wav"));
        QCOMPARE(f.model.data(i, role("hasPath")).toBool(), true);
        QCOMPARE(f.model.data(i, role("kind")).value<Toast::Kind>(), Toast::Kind::Exported);
        // The model keeps the id the toast had before it was posted, so a caller can use it to
        // dismiss the toast later.
        QCOMPARE(f.model.data(i, role("id")).toUuid(), t.id);
    }
};

VELMORIN_TEST(tst_toasts, ToastsTest, Core)
#include "tst_toasts.moc"
