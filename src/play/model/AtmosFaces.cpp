/*
 * Turns the texture's state into the words, brightness and widths that the pill, the branch card
 * and the lane caption show. The functions keep no state: callers pass in the wire value, the time
 * or the measured text widths. For the pill, pillState picks a state name that the glow, animation
 * and caption functions then take, so a new state name must be added to each of them. Bars are
 * counted from 0 in the wire value and shown from 1.
 */
#include "play/model/AtmosFaces.h"

#include "play/model/AtmosReply.h"
#include "play/model/ShortcutNames.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <tuple>
#include <utility>

namespace play {

QString pillState(const std::optional<engine::AtmosWire>& atmos, bool sent) {
    // The engine's state wins over a request in flight; "sent" shows only while no texture is
    // known.
    if (atmos) {
        return atmos->state;
    }
    return sent ? QStringLiteral("sent") : QStringLiteral("off");
}

double pillPulse(double t) {
    // A sine moved into 0 to 1, at 0.8 cycles per second or 1.25 s a cycle: t = 0 gives 0.5,
    // 0.3125 gives 1 and 0.9375 gives 0.
    return 0.5 + 0.5 * std::sin(2 * std::numbers::pi * 0.8 * t);
}

// Expects a pulse from 0 to 1, which keeps each result in that range too: "starting" runs from
// 0.35 to 0.85, "stopping" from 0.15 to 0.45. Unknown states are dark.
double pillGlow(const QString& state, double pulse) {
    if (state == QLatin1String("on") || state == QLatin1String("swap_pending")) {
        return 1;
    }
    if (state == QLatin1String("swapping")) {
        return 0.8 + 0.2 * pulse;
    }
    if (state == QLatin1String("starting")) {
        return 0.35 + 0.5 * pulse;
    }
    if (state == QLatin1String("stopping")) {
        return 0.15 + 0.3 * pulse;
    }
    if (state == QLatin1String("sent")) {
        return 0.25 + 0.2 * pulse;
    }
    return 0;
}

bool pillAnimates(const QString& state) {
    // "swap_pending" counts as animated although pillGlow holds it at 1.
    return state == QLatin1String("starting") || state == QLatin1String("swap_pending") ||
           state == QLatin1String("swapping") || state == QLatin1String("stopping") ||
           state == QLatin1String("sent");
}

QString pillCaption(const QString& state, const std::optional<engine::AtmosWire>& atmos) {
    const QString name = atmos ? atmos->name : QString();
    if (state == QLatin1String("starting")) {
        return QStringLiteral("starting · ") + name;
    }
    if (state == QLatin1String("on")) {
        return name;
    }
    if (state == QLatin1String("swap_pending")) {
        if (atmos && atmos->pendingBar) {
            // pendingBar counts from 0, so 15 reads "next at bar 16".
            return QStringLiteral("next at bar %1").arg(*atmos->pendingBar + 1);
        }
        return QStringLiteral("next at the section");
    }
    if (state == QLatin1String("swapping")) {
        // Names the incoming texture, or the current one when the next is not known.
        return QStringLiteral("crossfading · ") +
               (atmos && atmos->nextName ? *atmos->nextName : name);
    }
    if (state == QLatin1String("stopping")) {
        return QStringLiteral("stopping");
    }
    if (state == QLatin1String("sent")) {
        return QStringLiteral("…");
    }
    return {};
}

QString pillTooltip(const std::optional<engine::AtmosWire>& atmos) {
    const QString sentence =
        QStringLiteral("ATMOS (A): a sustained texture behind the song, outside the eight keys. "
                       "Click or A: on, then the next texture (it lands on the next section). "
                       "Hold, %1-click or %2: off.")
            .arg(shortcuts::option(), shortcuts::optionWith(QStringLiteral("A")));
    if (!atmos) {
        return sentence;
    }
    // The name and pack are joined on, not passed through arg, so a "%1" inside them stays as it
    // is.
    QString head = atmos->name + QStringLiteral(" · ") + atmos->pack;
    if (const auto caption = textureCaption(atmos->fit, atmos->kind)) {
        head += QStringLiteral(" · ") + *caption;
    }
    return head + u'\n' + sentence;
}

QString branchCardDetail(const QString& op, qint64 discards) {
    QString text = op == QLatin1String("off")  ? QStringLiteral("ATMOS off")
                   : op == QLatin1String("on") ? QStringLiteral("ATMOS on")
                                               : QStringLiteral("next ATMOS");
    text += QStringLiteral(" · ");
    // A count of 0 or less reads as nothing lost.
    if (discards > 0) {
        // The second arg fills the plural: 1 gives "discards 1 step after this", 3 gives "discards
        // 3 steps after this".
        text += QStringLiteral("discards %1 step%2 after this")
                    .arg(discards)
                    .arg(discards == 1 ? QString() : QStringLiteral("s"));
    } else {
        text += QStringLiteral("nothing after this is lost");
    }
    return text;
}

QString branchCardHint(const QString& op) {
    // Names the key that confirms this op: atmosOff confirms only a waiting "off", while plain A
    // confirms the others.
    return QStringLiteral("or %1 again · esc")
        .arg(op == QLatin1String("off") ? shortcuts::optionWith(QStringLiteral("A"))
                                        : QStringLiteral("A"));
}

QString laneCaptionName(const std::optional<engine::AtmosWire>& atmos,
                        const QString& fallbackName) {
    // An empty name falls back as well, so the lane keeps a label while the engine has not named
    // the texture.
    return atmos && !atmos->name.isEmpty() ? atmos->name : fallbackName;
}

QString laneCaptionLine(const std::optional<engine::AtmosWire>& atmos) {
    if (!atmos) {
        return {};
    }
    return textureCaption(atmos->fit, atmos->kind).value_or(QString());
}

QString laneCaptionTooltip(const std::optional<engine::AtmosWire>& atmos,
                           const QString& fallbackName) {
    if (!atmos) {
        return fallbackName;
    }
    QString text = atmos->name + QStringLiteral(" · ") + atmos->pack;
    if (const auto caption = textureCaption(atmos->fit, atmos->kind)) {
        text += QStringLiteral(" · ") + *caption;
    }
    if (atmos->sinceBar) {
        // Shown from 1, like the pill's bar: sinceBar 0 reads "since bar 1".
        text += QStringLiteral(" · since bar %1").arg(*atmos->sinceBar + 1);
    }
    return text;
}

bool laneCaptionTall(double rowH) {
    return rowH >= 34;
}

double laneCaptionShortHeight(double rowH) {
    // Leaves 6 free in the row, up to a height of 20: a row of 24 gives 18, and rows from 26 up
    // give 20. The result is positive only for rows above 6.
    return std::min(rowH - 6, 20.0);
}

namespace {

// Two texts of one line, `a` then `b` wide, `gap` apart, in `room`: their
// widths as the line gives them.
std::pair<double, double> shareLine(double a, double b, double gap, double room) {
    // With one text missing there is no gap to keep, so the other may use the whole room.
    if (a <= 0 || b <= 0) {
        return {std::min(a, room), std::min(b, room)};
    }
    const double both = std::max(room - gap, 0.0);
    if (a + b <= both) {
        return {a, b};
    }
    // A text that fits in half keeps its width and the other takes the rest; otherwise both get
    // half. With room 100 and gap 6, half is 47: widths 30 and 90 become 30 and 64, while 80 and
    // 70 become 47 each.
    const double half = both / 2;
    if (a <= half) {
        return {a, both - a};
    }
    if (b <= half) {
        return {both - b, b};
    }
    return {half, half};
}

} // namespace

LaneCaptionWidths laneCaptionWidths(bool tall, double name, double caption, double pack,
                                    double room) {
    constexpr double padding = 9;
    constexpr double widest = 210;
    // The gap between the texts of a line.
    const double gap = tall ? 5 : 6;
    // The gap counts only between two texts that are both present, the same rule as in shareLine.
    const auto sum = [gap](double a, double b) { return a > 0 && b > 0 ? a + gap + b : a + b; };
    // A tall plate has the name on one line and the caption and pack on the next, so the wider
    // line decides. Rounding up keeps a fractional text width from being cut.
    const double content =
        std::ceil(tall ? std::max(name, sum(caption, pack)) : sum(name, caption));
    LaneCaptionWidths widths;
    // The lower bound on room keeps the inside from going negative, even when room is 0. In a
    // short row, name 60.4 and caption 50 need 117 with the gap, so the plate is 135; with room
    // 100 it is 100, and the two texts share 82 as 38 each.
    widths.plate = std::min({content + 2 * padding, widest, std::max(room, 2 * padding + 1)});
    const double inside = widths.plate - 2 * padding;
    if (tall) {
        widths.name = std::min(name, inside);
        std::tie(widths.caption, widths.pack) = shareLine(caption, pack, gap, inside);
    } else {
        // A short row has no place for the pack, so its width keeps its initial value.
        std::tie(widths.name, widths.caption) = shareLine(name, caption, gap, inside);
    }
    return widths;
}

QString barsBadgeTooltip(qint64 bars) {
    // One arg call fills both places marked %1.
    return QStringLiteral("A %1-bar loop: it plays whole, %1 bars before it repeats").arg(bars);
}

} // namespace play
