/*
 * Decides which palette lanes are lit, writes the card's texts, and converts between a feel
 * slider's value and its pointer or knob position. paletteLit is the single rule for a lane's
 * state, and the count and its text are built on it. The slider functions share an 8 point inset
 * at both ends, so a change to one must be made in the other.
 */
#include "summon/model/PaletteFeelRules.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace summon {

namespace {

const QString vocalLane = QStringLiteral("vocal");

} // namespace

const QStringList& paletteLanes() {
    static const QStringList lanes{QStringLiteral("drums"),  QStringLiteral("bass"),
                                   QStringLiteral("chords"), QStringLiteral("pads"),
                                   QStringLiteral("lead"),   vocalLane};
    return lanes;
}

QString paletteLaneSymbol(const QString& role) {
    static const QHash<QString, QString> symbols{
        {QStringLiteral("drums"), QStringLiteral("cylinder")},
        {QStringLiteral("bass"), QStringLiteral("guitars")},
        {QStringLiteral("chords"), QStringLiteral("square.grid.3x3")},
        {QStringLiteral("pads"), QStringLiteral("water.waves")},
        {QStringLiteral("lead"), QStringLiteral("pencil.tip")},
        {vocalLane, QStringLiteral("music.mic")}};
    return symbols.value(role, QStringLiteral("circle"));
}

bool paletteLit(const QMap<QString, bool>& palette, const QString& role) {
    // The lookup must tell a lane stored as false from one not stored: false stays unlit, while a
    // missing lane takes the default. An empty palette therefore counts 5 of 6.
    const auto it = palette.constFind(role);
    if (it != palette.cend()) {
        return it.value();
    }
    return role != vocalLane;
}

int paletteLitCount(const QMap<QString, bool>& palette) {
    return static_cast<int>(
        std::count_if(paletteLanes().cbegin(), paletteLanes().cend(),
                      [&palette](const QString& role) { return paletteLit(palette, role); }));
}

QString paletteCountText(const QMap<QString, bool>& palette) {
    // The total is fixed text, so it must be changed along with the list in paletteLanes.
    return QStringLiteral("the brain adds only what\u2019s lit \u00b7 %1 of 6")
        .arg(paletteLitCount(palette));
}

QString paletteTooltip(const QString& role, bool lit) {
    const QString name = role.isEmpty() ? role : role.left(1).toUpper() + role.mid(1);
    return name + (lit ? QStringLiteral(" may be added: click to leave it out")
                       : QStringLiteral(" is left out: click to allow it"));
}

double feelDragValue(double x, double width) {
    // On a slider 116 wide the track is 100, so x = 58 gives 50 / 100 = 0.5; feelKnobX maps 0.5
    // back to 58.
    double c = x - 8;
    if (width - 16 >= 1) {
        c /= width - 16;
    }
    // NaN is caught here because std::min and std::round would not remove it.
    if (std::isnan(c) || c < 0) {
        return 0;
    }
    return std::round(std::min(c, 1.0) * 100.0) / 100.0; // halves away from zero
}

double feelKnobX(double value, double width) {
    return value * (width - 16) + 8;
}

} // namespace summon
