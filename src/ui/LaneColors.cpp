/*
 * Picks fixed colours for lanes, move families and drum pads. The name lookups are chains of exact
 * comparisons in which the first match returns, and each chain ends in a fallback, so an unknown
 * or empty name still gets a colour. The map's variant answers for a few families itself and
 * leaves the rest to moveColor, so a colour changed there also changes on the map unless it is
 * overridden.
 */
#include "ui/LaneColors.h"

#include "engine/model/LaneTables.h"
#include "ui/Colors.h"

namespace ui {

QColor laneColor(const QString& role) {
    // Take lanes carry a number, so they are recognised by parsing the role instead of comparing
    // it with one fixed name.
    if (engine::youLaneNumber(role).has_value()) {
        return color24(rgb::pink);
    }
    if (role == QLatin1String("drums") || role == QLatin1String("kick")) {
        return color24(rgb::orange);
    }
    if (role == QLatin1String("snare") || role == QLatin1String("hat") ||
        role == QLatin1String("perc")) {
        return color24(0xFFB14E);
    }
    if (role == QLatin1String("bass")) {
        return color24(rgb::rose);
    }
    if (role == QLatin1String("chords")) {
        return color24(rgb::purple);
    }
    if (role == QLatin1String("pads")) {
        return color24(rgb::teal);
    }
    if (role == QLatin1String("lead")) {
        return color24(rgb::silver);
    }
    if (role == QLatin1String("arp")) {
        return color24(rgb::sky);
    }
    if (role == QLatin1String("vocal")) {
        return color24(0xFF7AC8);
    }
    if (role == QLatin1String("fx")) {
        return color24(rgb::lime);
    }
    if (role == QLatin1String("atmos")) {
        return color24(rgb::aqua);
    }
    return color24(rgb::grey);
}

QColor moveColor(const QString& family) {
    if (family == QLatin1String("lift") || family == QLatin1String("build") ||
        family == QLatin1String("add")) {
        return color24(rgb::cyan);
    }
    if (family == QLatin1String("drop") || family == QLatin1String("breakdown") ||
        family == QLatin1String("remove")) {
        return color24(rgb::violet);
    }
    if (family == QLatin1String("fill")) {
        return color24(0xEAF6FF);
    }
    if (family == QLatin1String("swap")) {
        return color24(rgb::aqua);
    }
    if (family == QLatin1String("stop")) {
        return color24(rgb::pink);
    }
    return color24(0x9AA6C8);
}

QColor mapMoveColor(const QString& family) {
    // Overrides must come before the call to moveColor: "drop" is lavender here but violet there,
    // while "fill" matches nothing here and gets 0xEAF6FF from moveColor.
    if (family == QLatin1String("drop") || family == QLatin1String("breakdown") ||
        family == QLatin1String("remove")) {
        return color24(rgb::lavender);
    }
    if (family == QLatin1String("stop")) {
        return color24(0xFF9BCB);
    }
    // moveColor has no case for "hold" and would give it the fallback colour.
    if (family == QLatin1String("hold")) {
        return color24(0xC3CBE6);
    }
    return moveColor(family);
}

QColor padColor(int index) {
    // Clamped first, so -2 gives pad 0 (cyan) and 7 gives pad 3, which the default case answers
    // with aqua.
    switch (qBound(0, index, 3)) {
    case 0:
        return color24(rgb::cyan);
    case 1:
        return color24(rgb::pink);
    case 2:
        return color24(rgb::violet);
    default:
        return color24(rgb::aqua);
    }
}

} // namespace ui
