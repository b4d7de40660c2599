/*
 * Passes QML's calls on to the model functions that word the lanes' texts and keeps no state of
 * its own. Numbers that may be missing arrive as QVariant and go through optionalNumber first.
 */
#include "lanes/view/LanesText.h"

#include "lanes/model/LaneTexts.h"

namespace lanes {

namespace {

std::optional<double> optionalNumber(const QVariant& v) {
    if (!v.isValid() || v.isNull()) {
        return std::nullopt;
    }
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

} // namespace

QString LanesText::stemsDetail(int laneCount) {
    // The lanes:: is needed: a bare stemsDetail would find this method first and call itself
    // without end.
    return lanes::stemsDetail(laneCount);
}

QString LanesText::monitorStatus(bool hasInput, bool monitorOn, const QVariant& monitorLatencyMs) {
    return lanes::monitorStatus(hasInput, monitorOn, optionalNumber(monitorLatencyMs));
}

QString LanesText::latencyLine(const QVariant& compensationMs, bool hasInput,
                               const QVariant& inputLatencyMs) {
    return lanes::latencyLine(optionalNumber(compensationMs), hasInput,
                              optionalNumber(inputLatencyMs));
}

QString LanesText::trimValueText(double ms) {
    return lanes::trimValueText(ms);
}

QString LanesText::compensationLine(double compMs) {
    return lanes::compensationLine(compMs);
}

QString LanesText::vocalSpaceHelp(bool present, bool on, bool automatic) {
    return lanes::vocalSpaceHelp(present, on, automatic);
}

double LanesText::vocalSpaceDip(bool dipActive, double dipDb) {
    return lanes::vocalSpaceDip(dipActive, dipDb);
}

QString LanesText::stretchedHelp(const QVariant& stretch) {
    return lanes::stretchedHelp(optionalNumber(stretch));
}

} // namespace lanes
