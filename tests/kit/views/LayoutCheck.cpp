/*
 * Walks the item tree of a loaded window and reports layout faults as lines of text; an empty list
 * means none were found. The checks first gather the visible descendants of a root, then turn each
 * into a rectangle in scene coordinates, so items with different parents can be compared directly.
 * Most work on what is left after clipping, while the check for clipped items needs the uncut
 * rectangle and measures it itself. Nothing is kept between calls, so each result describes the
 * tree at that moment.
 */
#include "LayoutCheck.h"

#include <QHash>
#include <QQuickItem>
#include <QVariant>
#include <algorithm>

namespace kit {
namespace {

// Matches by class name, which needs no private Qt headers and also accepts types derived from
// these three.
bool isText(const QQuickItem* item) {
    return item->inherits("QQuickText") || item->inherits("QQuickTextInput") ||
           item->inherits("QQuickTextEdit");
}

QString textOf(const QQuickItem* item) {
    return item->property("text").toString();
}

double number(const QQuickItem* item, const char* name) {
    return item->property(name).toDouble();
}

// Opacity multiplies down the tree: an item at 0.5 in a parent at 0.5 shows at 0.25.
double effectiveOpacity(const QQuickItem* item) {
    double opacity = 1;
    for (const QQuickItem* at = item; at != nullptr; at = at->parentItem()) {
        opacity *= at->opacity();
    }
    return opacity;
}

// The glyph box in the item's own coordinates.
QRectF glyphBox(const QQuickItem* item) {
    const double left = number(item, "leftPadding");
    const double right = number(item, "rightPadding");
    const double top = number(item, "topPadding");
    const double bottom = number(item, "bottomPadding");
    const double w = number(item, "contentWidth");
    const double h = number(item, "contentHeight");
    const double roomW = item->width() - left - right;
    const double roomH = item->height() - top - bottom;
    // The effective value takes mirrored layouts into account; the plain property is the fallback
    // for items without it.
    QVariant alignment = item->property("effectiveHorizontalAlignment");
    if (!alignment.isValid()) {
        alignment = item->property("horizontalAlignment");
    }
    const int hAlign = alignment.toInt();
    const int vAlign = item->property("verticalAlignment").toInt();
    double x = left;
    if ((hAlign & Qt::AlignRight) != 0) {
        // With width 100, padding 10 on both sides and content 40 wide, the room is 80:
        // right-aligned text starts at 10 + 80 - 40 = 50, centred text at 30. Content wider than
        // the room gives a box that reaches past it.
        x = left + roomW - w;
    } else if ((hAlign & Qt::AlignHCenter) != 0) {
        x = left + (roomW - w) / 2;
    }
    double y = top;
    if ((vAlign & Qt::AlignBottom) != 0) {
        y = top + roomH - h;
    } else if ((vAlign & Qt::AlignVCenter) != 0) {
        y = top + (roomH - h) / 2;
    }
    return QRectF(x, y, w, h);
}

QString describe(const QQuickItem* item, const QRectF& rect) {
    QString name = item->objectName();
    if (name.isEmpty()) {
        name = QString::fromLatin1(item->metaObject()->className());
    }
    if (isText(item)) {
        name += QStringLiteral(" \"") + textOf(item) + u'"';
    }
    return QStringLiteral("%1 (%2, %3 %4×%5)")
        .arg(name)
        .arg(rect.x(), 0, 'f', 1)
        .arg(rect.y(), 0, 'f', 1)
        .arg(rect.width(), 0, 'f', 1)
        .arg(rect.height(), 0, 'f', 1);
}

// Lists descendants, parents before children, without the root itself. A hidden child is skipped
// with its whole subtree, as nothing below it can show.
void collect(QQuickItem* item, QList<QQuickItem*>& out) {
    for (QQuickItem* child : item->childItems()) {
        if (!child->isVisible()) {
            continue;
        }
        out.append(child);
        collect(child, out);
    }
}

// Items in the order they are drawn: children below zero first, then the
// item, then its other children, each set by z.
void paintOrder(QQuickItem* item, QHash<const QQuickItem*, int>& order) {
    QList<QQuickItem*> children = item->childItems();
    // Siblings of equal z are drawn in child order, so the sort must be stable to keep it.
    std::stable_sort(children.begin(), children.end(),
                     [](const QQuickItem* a, const QQuickItem* b) { return a->z() < b->z(); });
    for (QQuickItem* child : std::as_const(children)) {
        if (child->z() < 0) {
            paintOrder(child, order);
        }
    }
    // The size before the insert is the next position, so a higher number means drawn later. An
    // item with children at z -1 and z 0 gets 1, and they get 0 and 2.
    order.insert(item, static_cast<int>(order.size()));
    for (QQuickItem* child : std::as_const(children)) {
        if (child->z() >= 0) {
            paintOrder(child, order);
        }
    }
}

struct Shown {
    QQuickItem* item;
    QRectF rect;
};

QList<Shown> shownBelow(QQuickItem* root, bool textsOnly) {
    QList<QQuickItem*> items;
    collect(root, items);
    QList<Shown> out;
    for (QQuickItem* item : std::as_const(items)) {
        if (textsOnly && (!isText(item) || textOf(item).trimmed().isEmpty())) {
            continue;
        }
        const QRectF rect = shownRect(item);
        if (!rect.isEmpty()) {
            out.append({item, rect});
        }
    }
    return out;
}

} // namespace

namespace {

// Whether the item is, or lies in, a delegate that a list or grid view keeps
// aside for reuse: such a delegate is left where it was, but not drawn.
bool pooled(const QQuickItem* item) {
    for (const QQuickItem* at = item; at != nullptr; at = at->parentItem()) {
        const QQuickItem* content = at->parentItem();
        // A delegate is a child of the view's content item, so the view is two levels up. The walk
        // goes on to the top, which also covers views nested in other delegates.
        QQuickItem* view = content != nullptr ? content->parentItem() : nullptr;
        if (view == nullptr || !view->inherits("QQuickItemView")) {
            continue;
        }
        const QVariant index = at->property("index");
        // Without an index the view cannot be asked, so this level is taken as not pooled.
        if (!index.isValid()) {
            continue;
        }
        QQuickItem* current = nullptr;
        QMetaObject::invokeMethod(view, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, current),
                                  Q_ARG(int, index.toInt()));
        // A delegate set aside still carries its old index, but the view now answers with another
        // item or none for it.
        if (current != at) {
            return true;
        }
    }
    return false;
}

} // namespace

QRectF shownRect(const QQuickItem* item) {
    if (item == nullptr || !item->isVisible() || effectiveOpacity(item) < 0.01 || pooled(item)) {
        return {};
    }
    const QRectF own = isText(item) ? glyphBox(item) : QRectF(0, 0, item->width(), item->height());
    QRectF rect = item->mapRectToScene(own);
    // Starts at the parent, since an item's own clip does not cut its own bounds. Once an ancestor
    // leaves no common area, the rectangle stays empty.
    for (const QQuickItem* at = item->parentItem(); at != nullptr; at = at->parentItem()) {
        if (at->clip()) {
            rect &= at->mapRectToScene(QRectF(0, 0, at->width(), at->height()));
        }
    }
    return rect.isValid() ? rect : QRectF();
}

QStringList overlappingTexts(QQuickItem* root, const QList<QQuickItem*>& covers, qreal tolerance) {
    const QList<Shown> texts = shownBelow(root, true);
    QHash<const QQuickItem*, int> order;
    paintOrder(root, order);
    // A text under a cover that holds the other one is hidden where they meet.
    const auto hidden = [&](const Shown& under, const Shown& over, const QRectF& both) {
        return std::any_of(covers.begin(), covers.end(), [&](const QQuickItem* cover) {
            return cover != nullptr && order.contains(cover) && order.contains(under.item) &&
                   cover->isAncestorOf(over.item) && !cover->isAncestorOf(under.item) &&
                   order.value(cover) > order.value(under.item) && shownRect(cover).contains(both);
        });
    };
    QStringList found;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        for (qsizetype j = i + 1; j < texts.size(); ++j) {
            const Shown& a = texts.at(i);
            const Shown& b = texts.at(j);
            const QRectF both = a.rect & b.rect;
            // Both directions must exceed the tolerance: a shared strip 50 wide and 0.8 high
            // passes with a tolerance of 1.
            if (both.width() <= tolerance || both.height() <= tolerance) {
                continue;
            }
            // Offsets add up: a copy shifted by 0.3 and 0.4 is 0.7 away and is ignored, one
            // shifted by 0.6 and 0.6 is 1.2 away and is reported.
            const bool copy = textOf(a.item) == textOf(b.item) &&
                              (a.rect.topLeft() - b.rect.topLeft()).manhattanLength() < 1;
            // Either text may be the one under the cover, so both orders are tried.
            if (!copy && !hidden(a, b, both) && !hidden(b, a, both)) {
                found << describe(a.item, a.rect) + QStringLiteral(" overlaps ") +
                             describe(b.item, b.rect);
            }
        }
    }
    return found;
}

namespace {

QStringList outside(QQuickItem* box, qreal tolerance, bool textsOnly) {
    // The finding prints these widened bounds: a 100×20 box at 0, 0 with tolerance 0.5 reads as
    // -0.5, -0.5 101.0×21.0.
    const QRectF bounds = box->mapRectToScene(QRectF(0, 0, box->width(), box->height()))
                              .adjusted(-tolerance, -tolerance, tolerance, tolerance);
    QStringList found;
    // These rectangles are already cut by clipping ancestors, the box included, so a box that
    // clips yields no findings here; clippedItems covers that case.
    for (const Shown& shown : shownBelow(box, textsOnly)) {
        if (!bounds.contains(shown.rect)) {
            found << describe(shown.item, shown.rect) + QStringLiteral(" outside ") +
                         describe(box, bounds);
        }
    }
    return found;
}

} // namespace

QStringList itemsOutside(QQuickItem* box, qreal tolerance) {
    return outside(box, tolerance, false);
}

QStringList textsOutside(QQuickItem* box, qreal tolerance) {
    return outside(box, tolerance, true);
}

QStringList cutTexts(QQuickItem* root, qreal tolerance) {
    QStringList found;
    for (const Shown& shown : shownBelow(root, true)) {
        const QQuickItem* item = shown.item;
        const bool truncated = item->property("truncated").toBool();
        // Zero is Qt Quick's NoWrap. Wrapping text is judged by its truncated property alone.
        const bool wraps = item->property("wrapMode").toInt() != 0;
        // Content 90 wide in a width of 100 with padding 8 on both sides has room for 84, so it
        // runs over.
        const bool runsOver =
            !wraps && number(item, "contentWidth") > item->width() - number(item, "leftPadding") -
                                                         number(item, "rightPadding") + tolerance;
        if (truncated || runsOver) {
            found << describe(item, shown.rect) + QStringLiteral(" is cut");
        }
    }
    return found;
}

QStringList clippedItems(QQuickItem* root, qreal tolerance) {
    QList<QQuickItem*> items;
    // Uses the plain item list, because shownBelow would drop items clipped away entirely, and
    // those must be reported too.
    collect(root, items);
    QStringList found;
    for (const QQuickItem* item : std::as_const(items)) {
        const bool text = isText(item) && !textOf(item).trimmed().isEmpty();
        // Unnamed items that are not texts are left out, so only things a finding can identify
        // well are checked.
        if (!text && item->objectName().isEmpty()) {
            continue;
        }
        if (effectiveOpacity(item) < 0.01 || item->width() <= 0 || item->height() <= 0 ||
            pooled(item)) {
            continue;
        }
        const QRectF whole = item->mapRectToScene(
            text ? glyphBox(item) : QRectF(0, 0, item->width(), item->height()));
        for (const QQuickItem* at = item->parentItem(); at != nullptr; at = at->parentItem()) {
            // Only the scrolling view's own clip is passed over; clips further out still count.
            if (!at->clip() || at->inherits("QQuickFlickable")) {
                continue;
            }
            const QRectF box = at->mapRectToScene(QRectF(0, 0, at->width(), at->height()))
                                   .adjusted(-tolerance, -tolerance, tolerance, tolerance);
            if (!box.contains(whole)) {
                found << describe(item, whole) + QStringLiteral(" cut by ") + describe(at, box);
                // One finding per item, naming the nearest ancestor that cuts it.
                break;
            }
        }
    }
    return found;
}

} // namespace kit
