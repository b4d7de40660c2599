// Every glyph of every glyph table is laid down as one shape: where its
// strokes cross or meet, the crossing is as strong as the arms, with neither a
// hole (overlaps cancelling) nor a darker spot (a translucent colour laid down
// twice).
#include "TestClass.h"
#include "lanes/view/LaneGlyphs.h"
#include "library/view/LibraryGlyphs.h"
#include "play/view/ControlPaint.h"
#include "play/view/PlayGlyphs.h"
#include "songfiles/view/SongFileGlyphs.h"
#include "summon/view/SummonGlyphs.h"
#include "ui/GlyphTable.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPathStroker>
#include <QtTest>
#include <memory>

namespace {

// Records, in device coordinates, the lines a glyph strokes and the areas it
// clears (cut-outs), as the glyph's own painter draws them.
class PieceRecorder : public QPaintEngine {
public:
    // One stroked drawing, flattened to point lists in device pixels, with one polyline for each
    // subpath. The count stored with it separates cut-outs that came earlier, which can't harm
    // this stroke, from later ones that may remove part of it.
    struct Line {
        QList<QPolygonF> polylines;
        qsizetype clearsBefore = 0; // how many clearings came before it
    };

    // Claiming every feature makes QPainter hand over shapes with their pen, brush, transform and
    // composition mode, instead of emulating those itself. The recorder therefore has to apply the
    // transform on its own.
    PieceRecorder()
        : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }
    // Draw callbacks carry geometry only, so the state they depend on is kept here. Only the parts
    // flagged dirty are read, and the others keep their earlier value.
    void updateState(const QPaintEngineState& changed) override {
        const QPaintEngine::DirtyFlags dirty = changed.state();
        if (dirty & DirtyPen) {
            pen_ = changed.pen();
        }
        if (dirty & DirtyBrush) {
            brush_ = changed.brush();
        }
        if (dirty & DirtyTransform) {
            transform_ = changed.transform();
        }
        // Drawing in Clear mode erases what lies underneath, which is how a cut-out is told apart
        // from an ordinary piece.
        if (dirty & DirtyCompositionMode) {
            clearing_ = changed.compositionMode() == QPainter::CompositionMode_Clear;
        }
    }
    // QPaintEngine declares this pure virtual, so it must exist. A pixmap leaves no piece behind.
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPath(const QPainterPath& path) override { record(path, true); }
    // A polyline stays open and has no interior. The other modes are closed first, so that the
    // stroke along the last edge, back to the first point, is recorded too.
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
        QPainterPath path;
        path.addPolygon(QPolygonF(QList<QPointF>(points, points + count)));
        if (mode != PolylineMode) {
            path.closeSubpath();
        }
        record(path, mode != PolylineMode);
    }
    // Each line starts its own subpath, so separate lines come out as separate polylines and no
    // false segment joins them.
    void drawLines(const QLineF* lines, int count) override {
        QPainterPath path;
        for (int i = 0; i < count; ++i) {
            path.moveTo(lines[i].p1());
            path.lineTo(lines[i].p2());
        }
        record(path, false);
    }
    void drawRects(const QRectF* rects, int count) override {
        QPainterPath path;
        for (int i = 0; i < count; ++i) {
            path.addRect(rects[i]);
        }
        record(path, true);
    }
    void drawEllipse(const QRectF& rect) override {
        QPainterPath path;
        path.addEllipse(rect);
        record(path, true);
    }

    const QList<Line>& lines() const { return lines_; }
    const QList<QPainterPath>& clearings() const { return clearings_; }

private:
    // Sorts a shape by the current state: in Clear mode its area becomes a cut-out, otherwise its
    // stroke becomes a Line. A shape that is only filled, outside Clear mode, is not recorded,
    // because the coverage check follows strokes.
    void record(const QPainterPath& path, bool filled) {
        const bool stroked = pen_.style() != Qt::NoPen;
        if (clearing_) {
            QPainterPath area;
            if (filled && brush_.style() != Qt::NoBrush) {
                area = path;
            }
            // A cut-out drawn with a pen clears the pen's width as well, so the outline is widened
            // with the same pen and joined to the filled area. This happens in the painter's own
            // coordinates, and the result is mapped to device pixels afterwards.
            if (stroked) {
                QPainterPathStroker stroker(pen_);
                area = area.united(stroker.createStroke(path));
            }
            clearings_.append(transform_.map(area));
        } else if (stroked) {
            // The number of clearings so far is also the index of the first later one. A line
            // drawn after one cut-out stores 1, so the check starts at clearings_[1] and ignores
            // clearings_[0].
            lines_.append({path.toSubpathPolygons(transform_), clearings_.size()});
        }
    }

    QPen pen_;
    QBrush brush_;
    QTransform transform_;
    bool clearing_ = false;
    QList<Line> lines_;
    QList<QPainterPath> clearings_;
};

// A square paint device without pixels: painting on it goes to the recorder, which can still be
// read once the painter has ended.
class RecordingDevice : public QPaintDevice {
public:
    explicit RecordingDevice(int side)
        : side_(side) {}
    QPaintEngine* paintEngine() const override { return &engine_; }
    PieceRecorder& recorder() const { return engine_; }

protected:
    // The ratio is reported as 1, plain and in Qt's scaled form, so one logical unit is one device
    // pixel and recorded points can index an image of the same side.
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
            return side_;
        case PdmWidthMM:
        case PdmHeightMM:
            return side_ / 4;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return 256;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    int side_;
    // Mutable because paintEngine() is const in QPaintDevice but must return a pointer through
    // which the painter changes the engine.
    mutable PieceRecorder engine_;
};

// The tables by name; each module's table is a singleton in its views.
const ui::GlyphTable& table(const QString& name) {
    // Built on the first call and kept until the program ends, so the returned references stay
    // valid.
    static const summon::SummonGlyphs summonTable;
    static const library::LibraryGlyphs libraryTable;
    static const play::PlayGlyphs playTable;
    static const songfiles::SongFileGlyphs songFileTable;
    if (name == QLatin1String("summon")) {
        return summonTable;
    }
    if (name == QLatin1String("library")) {
        return libraryTable;
    }
    if (name == QLatin1String("play")) {
        return playTable;
    }
    if (name == QLatin1String("songfiles")) {
        return songFileTable;
    }
    if (name == QLatin1String("lanes")) {
        return lanes::LaneGlyphs::table();
    }
    // "shared" has no branch of its own, and any unmatched name lands here too. A new table needs
    // a branch above as well as an entry in tableNames(), or its rows would test the shared
    // glyphs.
    return ui::GlyphTable::shared();
}

const QStringList& tableNames() {
    static const QStringList names{QStringLiteral("shared"),  QStringLiteral("summon"),
                                   QStringLiteral("library"), QStringLiteral("lanes"),
                                   QStringLiteral("play"),    QStringLiteral("songfiles")};
    return names;
}

// The glyph drawn by its table in white at `alpha` into a `side` square.
QImage drawn(const ui::GlyphTable& glyphs, const QString& name, int side, double alpha) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    // Starting from full transparency means that each pixel's alpha comes from the glyph alone.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    glyphs.draw(painter, name, QRectF(0, 0, side, side), QColor::fromRgbF(1, 1, 1, alpha));
    return image;
}

} // namespace

class GlyphShapesTest : public QObject {
    Q_OBJECT

private slots:
    void everyGlyphIsOneShape_data() {
        QTest::addColumn<QString>("tableName");
        QTest::addColumn<QString>("glyph");
        for (const QString& tableName : tableNames()) {
            // Rows come from the tables' own name lists, so a glyph added to a table's list is
            // tested without a change here.
            for (const QString& glyph : table(tableName).names()) {
                QTest::addRow("%s %s", qPrintable(tableName), qPrintable(glyph))
                    << tableName << glyph;
            }
        }
    }
    // In a translucent colour no pixel is stronger than the colour; in an
    // opaque one every line the glyph strokes is covered along its whole
    // length, where it crosses or meets another piece too, except where a
    // later cut-out takes it away.
    void everyGlyphIsOneShape() {
        QFETCH(QString, tableName);
        QFETCH(QString, glyph);
        const ui::GlyphTable& glyphs = table(tableName);
        for (const int side : {10, 24}) {
            // One layer at 0.5 gives an alpha of about 128, while two overlapping layers would
            // give about 192. The limit of 129 leaves one level for rounding, and a strongest
            // value of 0 means nothing was drawn.
            const QImage half = drawn(glyphs, glyph, side, 0.5);
            int strongest = 0;
            for (int y = 0; y < side; ++y) {
                for (int x = 0; x < side; ++x) {
                    strongest = std::max(strongest, qAlpha(half.pixel(x, y)));
                }
            }
            QVERIFY2(strongest > 0, "drawn");
            QVERIFY2(
                strongest <= 129,
                qPrintable(
                    QStringLiteral("%1 px: alpha %2 in a colour at 128").arg(side).arg(strongest)));
        }

        // At 96 px one unit of the 24-unit box is exactly 4 px, so dividing by 4 in the failure
        // message gives glyph coordinates.
        constexpr int side = 96;
        RecordingDevice device(side);
        {
            // The inner scope ends the painter before the recorded pieces are read.
            QPainter painter(&device);
            QVERIFY(glyphs.drawPieces(painter, glyph, QRectF(0, 0, side, side), Qt::white));
        }
        const PieceRecorder& pieces = device.recorder();
        const QImage full = drawn(glyphs, glyph, side, 1.0);
        // Each later cut-out, grown by the edge's antialiasing.
        QList<QPainterPath> cuts;
        for (const QPainterPath& cut : pieces.clearings()) {
            QPainterPathStroker edge;
            // A 3 px stroke centred on the outline reaches 1.5 px beyond it, where antialiasing
            // may already have thinned a line.
            edge.setWidth(3);
            cuts.append(cut.united(edge.createStroke(cut)));
        }
        for (const PieceRecorder::Line& line : pieces.lines()) {
            for (const QPolygonF& polyline : line.polylines) {
                for (qsizetype i = 1; i < polyline.size(); ++i) {
                    const QLineF segment(polyline.at(i - 1), polyline.at(i));
                    // Samples lie at most about half a pixel apart: a 10 px segment gets 20 steps
                    // and 21 points. The minimum of 1 keeps a segment of no length from dividing
                    // by zero below.
                    const int steps = std::max(1, static_cast<int>(segment.length() * 2));
                    for (int s = 0; s <= steps; ++s) {
                        const QPointF p = segment.pointAt(static_cast<double>(s) / steps);
                        const auto cutAway = [&] {
                            for (qsizetype c = line.clearsBefore; c < cuts.size(); ++c) {
                                if (cuts.at(c).contains(p)) {
                                    return true;
                                }
                            }
                            return false;
                        };
                        // The outermost pixel ring is skipped, since strokes may be clipped there.
                        // This also keeps the pixel() call below inside the image.
                        if (p.x() < 1 || p.y() < 1 || p.x() >= side - 1 || p.y() >= side - 1 ||
                            cutAway()) {
                            continue;
                        }
                        const int alpha =
                            qAlpha(full.pixel(static_cast<int>(p.x()), static_cast<int>(p.y())));
                        // An opaque stroke should reach 255, and the margin of 5 allows for
                        // rounding along its centre line. A hole from cancelled overlaps falls far
                        // below it.
                        QVERIFY2(alpha >= 250,
                                 qPrintable(QStringLiteral("a stroked line at (%1, %2) of the "
                                                           "24-unit box has alpha %3")
                                                .arg(p.x() / 4)
                                                .arg(p.y() / 4)
                                                .arg(alpha)));
                    }
                }
            }
        }
    }

    // The transport's symbols drawn straight into a control's picture (the
    // round keys, CLEAR, EXPORT, ATMOS) are one shape too.
    void transportSymbolsDrawnInPlaceAreOneShape_data() {
        QTest::addColumn<QString>("symbol");
        for (const QString& symbol : play::paint::symbolNames()) {
            QTest::newRow(qPrintable(symbol)) << symbol;
        }
    }
    void transportSymbolsDrawnInPlaceAreOneShape() {
        QFETCH(QString, symbol);
        for (const int side : {10, 24}) {
            QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            {
                // These symbols are painted by play::paint::symbol itself, not through a
                // GlyphTable, so the rows above don't cover this path.
                QPainter painter(&image);
                play::paint::symbol(&painter, symbol, QRectF(0, 0, side, side),
                                    QColor::fromRgbF(1, 1, 1, 0.5));
            }
            int strongest = 0;
            for (int y = 0; y < side; ++y) {
                for (int x = 0; x < side; ++x) {
                    strongest = std::max(strongest, qAlpha(image.pixel(x, y)));
                }
            }
            QVERIFY2(
                strongest > 0 && strongest <= 129,
                qPrintable(
                    QStringLiteral("%1 px: alpha %2 in a colour at 128").arg(side).arg(strongest)));
        }
    }

    // The crossings found with a hole or a darker spot: at 20 px, in an
    // opaque and a translucent colour, the pixel where the strokes cross is
    // as strong as one on an arm, and no stronger than the colour.
    void crossingsAsStrongAsTheirArms_data() {
        QTest::addColumn<QString>("tableName");
        QTest::addColumn<QString>("glyph");
        QTest::addColumn<QPointF>("crossing"); // in the 24-unit box
        QTest::addColumn<QPointF>("arm");
        // Both points must lie on the strokes at 20 px. Here (12, 12) becomes pixel (10, 10), and
        // (12, 7) becomes (10, 5), since 7 * 20 / 24 = 5.83 is cut to 5.
        QTest::newRow("shared plus") << "shared"
                                     << "plus" << QPointF(12, 12) << QPointF(12, 7);
        QTest::newRow("shared xmark") << "shared"
                                      << "xmark" << QPointF(12, 12) << QPointF(8, 8);
        QTest::newRow("the Library's folder with a plus")
            << "library"
            << "folder.badge.plus" << QPointF(18, 17) << QPointF(18, 15);
        for (const char* tableName : {"summon", "lanes", "songfiles", "play"}) {
            QTest::addRow("%s xmark", tableName)
                << tableName << "xmark" << QPointF(12, 12) << QPointF(9, 9);
        }
    }
    void crossingsAsStrongAsTheirArms() {
        QFETCH(QString, tableName);
        QFETCH(QString, glyph);
        QFETCH(QPointF, crossing);
        QFETCH(QPointF, arm);
        constexpr int side = 20;
        const auto pixel = [](QPointF unit) {
            return QPoint(static_cast<int>(unit.x() * side / 24),
                          static_cast<int>(unit.y() * side / 24));
        };
        // The opaque pass reveals holes; its upper limit of 257 can't be exceeded. The translucent
        // pass also reveals doubled paint, because its limit is 128 + 2 = 130.
        for (const double alpha : {1.0, 0.5}) {
            const QImage image = drawn(table(tableName), glyph, side, alpha);
            const int atCrossing = qAlpha(image.pixel(pixel(crossing)));
            const int onArm = qAlpha(image.pixel(pixel(arm)));
            // Proves that the arm's point really hits a stroke, with more than 100 when opaque and
            // 50 when translucent. Otherwise an empty crossing could pass by matching an empty
            // arm.
            QVERIFY2(onArm > 100 * alpha, qPrintable(QString::number(onArm)));
            // No weaker than an arm (no hole), no stronger than the colour.
            QVERIFY2(atCrossing >= onArm - 12 && atCrossing <= std::lround(255 * alpha) + 2,
                     qPrintable(QStringLiteral("colour at %1: crossing %2, arm %3")
                                    .arg(alpha)
                                    .arg(atCrossing)
                                    .arg(onArm)));
        }
    }
};

VELMORIN_TEST(tst_glyphshapes, GlyphShapesTest, Gui)
#include "tst_glyphshapes.moc"
