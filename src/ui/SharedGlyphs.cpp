#include "ui/SharedGlyphs.h"

#include <QPainter>
#include <QPainterPathStroker>

namespace ui {

namespace {

QPainterPath stroked(const QPainterPath& line, double width) {
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(line).simplified();
}

QPainterPath polyline(std::initializer_list<QPointF> points) {
    QPainterPath path;
    bool first = true;
    for (const QPointF& point : points) {
        if (first) {
            path.moveTo(point);
            first = false;
        } else {
            path.lineTo(point);
        }
    }
    return path;
}

QPainterPath circle(double cx, double cy, double r) {
    QPainterPath path;
    path.addEllipse(QPointF(cx, cy), r, r);
    return path;
}

// An exclamation mark centred on x: a bar and a dot.
QPainterPath exclamation(double x, double top, double bottom, double dotY, double width) {
    QPainterPath mark = stroked(polyline({{x, top}, {x, bottom}}), width);
    mark.addPath(circle(x, dotY, width * 0.62));
    return mark.simplified();
}

} // namespace

QPainterPath sharedGlyph(const QString& name, double weight) {
    const double line = 2.2 * weight;
    if (name == QLatin1String("checkmark.circle.fill")) {
        return circle(12, 12, 11)
            .subtracted(stroked(polyline({{7.2, 12.4}, {10.6, 15.8}, {16.8, 8.6}}), line));
    }
    if (name == QLatin1String("exclamationmark.triangle.fill")) {
        QPainterPath triangle = stroked(polyline({{12, 3}, {22, 20.5}, {2, 20.5}, {12, 3}}), 2.6);
        triangle.addPolygon(QPolygonF({{12, 3}, {22, 20.5}, {2, 20.5}}));
        return triangle.simplified().subtracted(exclamation(12, 9, 14.2, 17.4, line));
    }
    if (name == QLatin1String("info.circle.fill")) {
        QPainterPath mark = stroked(polyline({{12, 10.8}, {12, 17}}), line);
        mark.addPath(circle(12, 7.3, line * 0.66));
        return circle(12, 12, 11).subtracted(mark.simplified());
    }
    if (name == QLatin1String("xmark")) {
        QPainterPath cross = stroked(polyline({{5, 5}, {19, 19}}), line);
        cross.addPath(stroked(polyline({{19, 5}, {5, 19}}), line));
        return cross.simplified();
    }
    if (name == QLatin1String("chevron.left")) {
        return stroked(polyline({{15, 4}, {8, 12}, {15, 20}}), line);
    }
    if (name == QLatin1String("chevron.right")) {
        return stroked(polyline({{9, 4}, {16, 12}, {9, 20}}), line);
    }
    if (name == QLatin1String("plus")) {
        QPainterPath plus = stroked(polyline({{12, 4}, {12, 20}}), line);
        plus.addPath(stroked(polyline({{4, 12}, {20, 12}}), line));
        return plus.simplified();
    }
    if (name == QLatin1String("externaldrive.badge.exclamationmark")) {
        QPainterPath box;
        box.addRoundedRect(QRectF(1.5, 8, 17, 9), 2.5, 2.5);
        QPainterPath drive = stroked(box, 1.6 * weight);
        drive.addPath(circle(15, 12.5, 1.1));
        const QPainterPath badge = circle(19, 7, 5);
        return drive.subtracted(circle(19, 7, 6.4))
            .united(badge.subtracted(exclamation(19, 4.4, 7.6, 9.6, 1.5)));
    }
    if (name == QLatin1String("play.fill")) {
        QPainterPath triangle;
        triangle.moveTo(7, 4.2);
        triangle.lineTo(20, 12);
        triangle.lineTo(7, 19.8);
        triangle.closeSubpath();
        return stroked(triangle, 1.6).united(triangle);
    }
    if (name == QLatin1String("stop.fill")) {
        QPainterPath square;
        square.addRoundedRect(QRectF(5, 5, 14, 14), 2.5, 2.5);
        return square;
    }
    return {};
}

QStringList sharedGlyphNames() {
    return {QStringLiteral("checkmark.circle.fill"),
            QStringLiteral("exclamationmark.triangle.fill"),
            QStringLiteral("info.circle.fill"),
            QStringLiteral("xmark"),
            QStringLiteral("chevron.left"),
            QStringLiteral("chevron.right"),
            QStringLiteral("plus"),
            QStringLiteral("externaldrive.badge.exclamationmark"),
            QStringLiteral("play.fill"),
            QStringLiteral("stop.fill")};
}

void paintSharedGlyph(QPainter& painter, const QString& name, const QRectF&, const QColor& color,
                      double weight) {
    painter.fillPath(sharedGlyph(name, weight), color);
}

} // namespace ui
