// A painted item keeps its picture only while it is shown.

#include "TestClass.h"
#include "ui/ShownPaintedItem.h"

#include <QPainter>
#include <QQuickWindow>
#include <QtTest>

namespace {

// Counts the pictures it paints: white all over.
class CountingItem : public ui::ShownPaintedItem {
public:
    using ui::ShownPaintedItem::ShownPaintedItem;
    void paint(QPainter* painter) override {
        ++paints;
        painter->fillRect(boundingRect(), Qt::white);
    }
    int paints = 0;
};

} // namespace

class ShownPaintedItemTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    // A closed panel's item paints nothing; shown, it paints; hidden again it
    // lets its picture go, so showing it once more paints it afresh.
    void paintsOnlyWhileShown() {
        QQuickWindow window;
        window.setColor(Qt::black);
        window.resize(200, 200);
        QQuickItem panel(window.contentItem());
        panel.setVisible(false);
        auto* item = new CountingItem(&panel);
        item->setSize({100, 100});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        item->update();
        QCOMPARE(qRed(window.grabWindow().pixel(50, 50)), 0);
        QCOMPARE(item->paints, 0);

        panel.setVisible(true);
        QTRY_COMPARE(qRed(window.grabWindow().pixel(50, 50)), 255);
        QCOMPARE(item->paints, 1);

        panel.setVisible(false);
        QCOMPARE(qRed(window.grabWindow().pixel(50, 50)), 0);
        panel.setVisible(true);
        QTRY_COMPARE(qRed(window.grabWindow().pixel(50, 50)), 255);
        QCOMPARE(item->paints, 2);
    }
};

VELMORIN_TEST(tst_shownpainteditem, ShownPaintedItemTest, Gui)
#include "tst_shownpainteditem.moc"
