#pragma once

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

namespace play {

// The rows of a key's lane-stack diagram: the lanes playing after the move,
// grouped by musical role into four tiers (drums at the bottom, bass, chords
// and pads, everything else on top), with the lanes the move adds filled
// bright, the lanes it removes dashed, and the net change per tier.

// Tier of a lane role: 0 drums, kick, snare, hat, perc; 1 bass; 2 chords,
// pads; 3 any other role (lead, arp, vocal, fx, the player's takes, unknown).
int stackTier(const QString& role);

struct StackCell {
    enum class Kind { kept, added, dropped };

    QString role;
    Kind kind = Kind::kept;
    QRectF rect; // 15 × 9 in the diagram's coordinates

    bool operator==(const StackCell&) const = default;
};

struct StackRow {
    int tier = 0;
    double y = 0; // top of the row's cells
    QList<StackCell> cells;
    int delta = 0; // added kept lanes minus dropped lanes
    bool showsDelta = false;
    QString deltaText;          // "+2", "−1" (minus sign) or "0"
    double deltaOpacity = 0.62; // white; 0.3 for "0"

    bool operator==(const StackRow&) const = default;
};

// The four tiers, bottom first, for a diagram `width` × `height`. A tier
// without cells and without a change has no cells and showsDelta false.
QList<StackRow> stackDiagramRows(const QStringList& stackAfter, const QStringList& added,
                                 const QStringList& gone, double width, double height);

// The change text of a tier: "+d", "−d" or "0".
QString stackDeltaText(int delta);

// The change texts' size in points: 12 at full size. Drawn smaller
// (`scale` below 1, a short key), the texts of neighbouring tiers keep the
// clear pixels between them they have at full size: the size shrinks a
// little more than the diagram, by the height of the face's figures at 12 pt
// (`figureHeightAt12`); never below 6.
double stackDeltaPointSize(double figureHeightAt12, double scale);

} // namespace play
