/*
 * Chooses the panel's wording and works out the few numbers its moving parts show. The functions
 * keep no state: flags, song position and clock times come in as arguments, so the same input
 * gives the same answer. Where several flags apply, the order of the tests decides which one wins.
 */
#include "summon/view/PanelTexts.h"

#include "summon/model/Genre.h"

#include <algorithm>
#include <cmath>

namespace summon {

QString titleStatusText(bool fresh, const QString& transport) {
    if (fresh) {
        return QStringLiteral("fresh song \u00b7 SUMMON sets it, then a key or space begins");
    }
    if (transport == QLatin1String("playing")) {
        return QStringLiteral("the song keeps playing \u00b7 SUMMON lands on the next bar");
    }
    return QStringLiteral("mid-song \u00b7 SUMMON lands on the next bar");
}

TitleNotice titleNotice(bool mock, bool supported) {
    if (mock) {
        return TitleNotice::Mock;
    }
    return supported ? TitleNotice::None : TitleNotice::NeedsNewerEngine;
}

QString readoutText(double barPosition, const QList<engine::PlanSection>& plan) {
    // Converting a value that is not finite or too large to an integer is undefined, so such
    // positions give an empty text.
    if (!std::isfinite(barPosition) || std::fabs(barPosition) > 1e9) {
        return {};
    }
    const double bar = std::floor(barPosition);
    // Positions count bars from 0 and the text counts from 1, with four beats to a bar: 5.75 reads
    // "BAR 6.4".
    const auto beat = static_cast<qint64>(std::floor((barPosition - bar) * 4));
    const auto wholeBar = static_cast<qint64>(bar);
    QString label;
    // Searching from the back finds the latest section already begun, which relies on the plan
    // being in order of start. Before the first section there is no label.
    for (auto it = plan.crbegin(); it != plan.crend(); ++it) {
        if (it->start <= wholeBar) {
            label = it->name.toUpper();
            break;
        }
    }
    QString text = QStringLiteral("BAR %1.%2").arg(wholeBar + 1).arg(beat + 1);
    if (!label.isEmpty()) {
        text += QStringLiteral(" \u00b7 ") + label;
    }
    return text;
}

// Only white space begins a new word: "LO-FI HOUSE" becomes "Lo-fi House".
QString capitalisedTitle(const QString& title) {
    QString out = title.toLower();
    bool start = true;
    for (QChar& c : out) {
        if (c.isSpace()) {
            start = true;
        } else if (start) {
            c = c.toUpper();
            start = false;
        }
    }
    return out;
}

QString promptCutNote() {
    return QStringLiteral("pasted words cut to %1 characters").arg(promptLimit);
}

QString songIntentDetail(bool hasServerIntent) {
    return hasServerIntent ? QStringLiteral("as last summoned")
                           : QStringLiteral("what the song is set to");
}

QString presetDetail(double bpm) {
    return QStringLiteral("preset \u00b7 %1 BPM").arg(static_cast<qint64>(std::trunc(bpm)));
}

QString genreChipTooltip(const Genre& genre) {
    QString text = capitalisedTitle(genre.title) +
                   QStringLiteral(" \u00b7 %1 BPM").arg(static_cast<qint64>(std::trunc(genre.bpm)));
    if (genre.preset) {
        text += QStringLiteral(" (preset)");
    }
    return text;
}

PendingFace pendingFace(double now, double since, std::optional<double> due) {
    // Without a due time the wait is taken to last one second.
    const double end = due.value_or(since + 1.0);
    const double total = end - since;
    // The floor of 0.1 avoids dividing by zero when the due time equals or precedes the start.
    double fraction = (now - since) / std::max(total, 0.1);
    if (!(fraction > 0)) {
        fraction = 0; // also a time that is not a number
    }
    fraction = std::min(fraction, 1.0);
    // Counts quarters of the wait still left, from 4 down to 1: at fraction 0.6 it is ceil(1.6) =
    // 2. The lower bound keeps 1 showing once the time is up.
    const int beats = std::max(1, static_cast<int>(std::ceil((1 - fraction) * 4)));
    return {fraction, beats};
}

QString summonCaption(bool pending, bool fresh) {
    if (pending) {
        return QStringLiteral("the panel closes when it lands");
    }
    return fresh ? QStringLiteral("\u21a9  sets the song\u2019s intent")
                 : QStringLiteral("\u21a9  applies on the next bar \u00b7 the song keeps playing");
}

QString summonTooltip(bool fresh) {
    return fresh ? QStringLiteral("Set the song\u2019s intent (Return)")
                 : QStringLiteral("Apply on the next bar (Return)");
}

double sheenPosition(double t) {
    // One pass takes six seconds and runs from -0.3 to 1.3, beyond 0 to 1 at both ends; at t = 3
    // it is 0.5. fmod keeps the sign of a negative time, hence the step below.
    double cycle = std::fmod(t / 6.0, 1.0);
    if (cycle < 0) {
        cycle += 1.0;
    }
    return cycle * 1.6 - 0.3;
}

} // namespace summon
