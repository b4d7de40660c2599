// The SUMMON panel's round and capsule controls, and the top bar's SUMMON
// button, answer the pointer on their shapes only: just outside the shape,
// though inside the control's rectangle, the real pointer gets no hover, no
// tooltip and no cursor of its own, and a click does nothing; just inside
// the shape it gets all of them.

#include "FakeSender.h"
#include "TestClass.h"
#include "ViewHarness.h"
#include "app/QmlModules.h"
#include "engine/link/ClientLink.h"
#include "engine/model/EngineClient.h"
#include "summon/model/SummonInstall.h"
#include "summon/model/SummonModel.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <algorithm>
#include <memory>

namespace {

constexpr auto shapesQml = R"(
import QtQuick
import Velmorin.UI
import Velmorin.Summon

Window {
    id: root
    required property QtObject client
    required property QtObject summon
    width: 1440
    height: 900
    visible: true
    color: Theme.ink

    SummonLayer {
        anchors.fill: parent
        client: root.client
        summon: root.summon
        shown: true
    }

    // Where the top bar has it, above the panel.
    SummonTopButton {
        x: 400
        y: 7
        summon: root.summon
    }
}
)";

// The tooltip a control carries, or nullptr.
QObject* toolTipOf(QQuickItem* control) {
    for (QObject* child : control->findChildren<QObject*>()) {
        if (child->inherits("QQuickToolTip")) {
            return child;
        }
    }
    return nullptr;
}

// One control of the table below.
struct ShapeRow {
    const char* control;
    const char* shape;
    double radius = 0;
    int cursor = Qt::ArrowCursor;
    bool seed = false;
    bool closed = false;
    bool acts = true;
};

QList<ShapeRow> shapeRows() {
    const int cross = Qt::CrossCursor;
    return {
        {"summonBack", "circle"},
        {"summonHearSeed", "circle", 0, Qt::ArrowCursor, true, false, false},
        {"summonButton", "capsule"},
        {"summonClose", "circle"},
        {"intentButton", "capsule"},
        {"micOrb", "circle", 0, Qt::ArrowCursor, false, false, false},
        {"genreChip_vocal_pop_lofi", "capsule"},
        {"genreChip_house", "capsule"},
        {"moodPad", "rounded", 10, cross},
        {"modeMajor", "capsule"},
        {"keyFlat", "circle"},
        {"keySharp", "circle"},
        {"fifthsDial", "circle"},
        {"halfTimeChip", "capsule"},
        {"previewChip", "capsule"},
        {"shapeButton", "capsule"},
        {"seedRemove", "circle", 0, Qt::ArrowCursor, true},
        {"seedZone", "rounded", 11, Qt::ArrowCursor, true, false, false},
        {"seedOrb", "circle", 0, Qt::ArrowCursor, true, false, false},
        {"recChip", "capsule", 0, Qt::ArrowCursor, true},
        {"seedKeyBadge", "capsule", 0, Qt::ArrowCursor, true},
        {"seedLayer", "capsule", 0, Qt::ArrowCursor, true},
        {"palettePill_drums", "capsule"},
        {"summonTopButton", "capsule", 0, Qt::ArrowCursor, false, true},
    };
}

void addShapeColumns() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("shape");
    QTest::addColumn<double>("radius");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<bool>("seed");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("acts");
}

void addShapeRow(const ShapeRow& r) {
    QTest::newRow(r.control) << QString::fromLatin1(r.control) << QString::fromLatin1(r.shape)
                             << r.radius << r.cursor << r.seed << r.closed << r.acts;
}

} // namespace

class SummonShapesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<engine::EngineClient> m_client;
    std::unique_ptr<engine::ClientLink> m_link;
    std::shared_ptr<kit::Wire> m_wire = std::make_shared<kit::Wire>();
    summon::SummonModel* m_model = nullptr;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;

    // Everything a control of the panel can change, as one text.
    QString state() const {
        const summon::SummonDraft& draft = m_model->draft();
        const QVariantMap all{
            {QStringLiteral("intent"), draft.property("intent")},
            {QStringLiteral("touched"), draft.property("touched")},
            {QStringLiteral("open"), m_model->conversation().open()},
            {QStringLiteral("menu"), m_model->conversation().menuOpen()},
            {QStringLiteral("listening"), m_model->conversation().listening()},
            {QStringLiteral("preview"), m_model->arc().showMapEnergy()},
            {QStringLiteral("shape"), m_model->arc().shape()},
            {QStringLiteral("recording"), m_model->seed().recording()},
            {QStringLiteral("sent"), m_wire->sent()},
        };
        return QString::fromUtf8(
            QJsonDocument(QJsonObject::fromVariantMap(all)).toJson(QJsonDocument::Compact));
    }

    // The draft holds a seed with a detected key (a file that is not there).
    void holdSeed() {
        engine::Intent intent = m_model->draft().intent();
        engine::SeedDetected detected;
        detected.tonic = 7;
        detected.minor = false;
        detected.bpm = 120;
        detected.confidence = 0.9;
        engine::SeedInfo seedInfo;
        seedInfo.path = QStringLiteral("/no/such/seed.wav");
        seedInfo.detected = detected;
        intent.seed = seedInfo;
        m_model->draft().setIntent(intent);
    }

private slots:
    void init() {
        m_client =
            std::make_unique<engine::EngineClient>(std::make_unique<engine::ManualTimeBase>(1000));
        m_link = std::make_unique<engine::ClientLink>(*m_client);
        m_client->setActionSender(std::make_unique<kit::FakeSender>(m_wire));
        m_model = summon::installSummon(*m_client, *m_link);
        m_model->openSummon();
        m_model->draft().setIntent(engine::Intent{});

        m_engine = std::make_unique<QQmlEngine>();
        QString error;
        m_window = kit::loadWindow(*m_engine, shapesQml,
                                   {{QStringLiteral("client"), QVariant::fromValue(m_client.get())},
                                    {QStringLiteral("summon"), QVariant::fromValue(m_model)}},
                                   &error);
        QVERIFY2(m_window, qPrintable(error));
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanup() {
        m_window.reset();
        m_engine.reset();
        m_client.reset();
        m_wire->clearSent();
    }

    // `shape` is the control's hit shape: "circle" (inscribed in its
    // rectangle), "capsule", or "rounded" with the corner radius `radius`.
    // With `seed` the draft holds a seed with a detected key; `closed` shuts
    // the panel first (the top bar's button shows its tooltip only then);
    // `acts` says whether a click inside changes anything here (a seed that
    // has no file cannot be heard, and the mic has no speech input here).
    void controlsAnswerOnTheirShapeOnly_data() {
        addShapeColumns();
        for (const ShapeRow& r : shapeRows()) {
            addShapeRow(r);
        }
    }
    void controlsAnswerOnTheirShapeOnly() {
        QFETCH(QString, control);
        QFETCH(QString, shape);
        QFETCH(double, radius);
        QFETCH(int, cursor);
        QFETCH(bool, seed);
        QFETCH(bool, closed);
        QFETCH(bool, acts);
        if (seed) {
            holdSeed();
        }
        if (closed) {
            m_model->closeSummon(false);
        }
        QQuickItem* target = nullptr;
        QTRY_VERIFY((target = kit::findVisibleItem(m_window->contentItem(), control)) != nullptr &&
                    target->isVisible() && target->width() > 0 && target->height() > 0);
        QObject* tip = toolTipOf(target);
        const double w = target->width();
        const double h = target->height();

        // Just outside the shape, near the rectangle's corner.
        const double corner =
            shape == QLatin1String("rounded") ? 0.15 * radius : 0.08 * std::min(w, h);
        const QPoint outside = target->mapToScene(QPointF(corner, corner)).toPoint();
        QVERIFY(QRectF(0, 0, w, h).contains(target->mapFromScene(outside)));
        const QString before = state();
        QCOMPARE(kit::cursorAt(m_window.get(), outside), Qt::ArrowCursor);
        if (tip != nullptr) {
            QVERIFY(!tip->property("hovered").toBool());
        }
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, outside);
        QCOMPARE(state(), before);

        // Just inside it, near the top edge.
        const QPoint inside = target->mapToScene(QPointF(w / 2, 0.1 * h)).toPoint();
        QCOMPARE(int(kit::cursorAt(m_window.get(), inside)), cursor);
        if (tip != nullptr) {
            QVERIFY(tip->property("hovered").toBool());
        }
        if (acts) {
            QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, inside);
            QVERIFY(state() != before);
        }
    }

    // A click held past the desktop's long press (0.8 s) still acts: every
    // control above that acts on a click, and the intent menu's rows, held
    // 1.5 s and let go where they were pressed.
    void aHeldClickActs_data() {
        addShapeColumns();
        for (const ShapeRow& r : shapeRows()) {
            if (r.acts) {
                addShapeRow(r);
            }
        }
        addShapeRow({"menuRow_clear", "rounded", 9});
    }
    void aHeldClickActs() {
        QFETCH(QString, control);
        QFETCH(bool, seed);
        QFETCH(bool, closed);
        if (seed) {
            holdSeed();
        }
        if (closed) {
            m_model->closeSummon(false);
        }
        if (control.startsWith(QLatin1String("menuRow_"))) {
            m_model->conversation().setMenuOpen(true);
        }
        QQuickItem* target = nullptr;
        QTRY_VERIFY((target = kit::findVisibleItem(m_window->contentItem(), control)) != nullptr &&
                    target->isVisible() && target->width() > 0 && target->height() > 0);
        // The menu done opening: the row stands where it is pressed.
        QTRY_VERIFY(target->opacity() > 0.99 && kit::drawFrames(m_window.get(), 2));
        const QString before = state();
        kit::heldClick(m_window.get(), kit::centreOf(target), 1500);
        QVERIFY2(state() != before, qPrintable(before));
    }
};

VELMORIN_TEST(tst_summonshapes, SummonShapesTest, Gui)

#include "tst_summonshapes.moc"
