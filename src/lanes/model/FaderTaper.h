#pragma once

#include <QPointF>
#include <QString>
#include <functional>
#include <optional>

// The channel strip's fader: the taper between the pill's position (0 at the
// left, 1 at the right) and the gain in dB, and the gesture that turns
// pointer events into gain changes.
namespace lanes {

// The amplitude is the fourth power of the position: 0 is -60 dB, 1 is +6 dB.
inline constexpr double faderFloor = 0.14953487812212204; // 0.0005^(1/4)

double faderDb(double position);
double faderPosition(double db);
// Where 0 dB sits (0.8129…).
double faderZeroPosition();
// The knob's centre on a pill `width` wide with corner radius `radius`.
double faderKnobX(double width, double position, double radius);

// What a fader press asks of the mixer.
struct FaderStep {
    enum class Kind { reset, change };
    Kind kind = Kind::change;
    double oldDb = 0;
    double newDb = 0;
    QString word; // the fader log's action: reset, jump, drag or "drag fine"
    bool fine = false;
    bool send = true; // a change under 0.05 dB is logged but not sent
};

// The modifiers of one pointer event.
struct FaderMods {
    bool shift = false;
    bool reset = false; // Alt (or Meta) held, or a press with a click count of 2 or more
};

// The click count of each press, as the Mac counts clicks: the window's
// double-click detection says when a press is a double click's second (2);
// a press that follows a counted double click within the double-click time
// and distance of the press before it counts one more (a triple click's
// third is 3); any other press counts 1.
class ClickCount {
public:
    // A press at `atMs` (the event's time stamp) and `at` (screen pixels).
    int press(quint64 atMs, const QPointF& at, bool secondOfDouble, int intervalMs,
              double distance);

private:
    std::optional<quint64> lastAt_;
    QPointF lastPos_;
    int count_ = 0;
};

// One press on the fader, from its first change event to its release.
class FaderGesture {
public:
    using Emit = std::function<void(const FaderStep&)>;

    // A change event: the press started at `startX`, the pointer is at `x`
    // on a pill `width` wide. `gain` reads the gain shown now (it follows each
    // change at once); `out` receives the steps, in order.
    void move(double startX, double x, double width, FaderMods mods,
              const std::function<double()>& gain, const std::function<double()>& defaultDb,
              const Emit& out);
    void end() { dragStart_.reset(); }

    bool pressed() const { return dragStart_.has_value(); }
    bool dragging() const { return dragStart_ && *dragStart_ >= 0; }

private:
    std::optional<double> dragStart_;
    double lastX_ = 0;
};

// The fader log line: time stamp, role, word, old and new gain, "(fine)".
QString faderLogLine(const QString& stamp, const QString& role, const FaderStep& step);
// The fader log (fader.log in the logs folder) is written only while the
// test hooks' switch is on ("VelmorinTestHooks", else VELMORIN_TEST_HOOKS=1),
// read once per run.
bool faderLogOn();
// Appends one line; the line feed is added.
void appendFaderLog(const QString& line);
QString faderLogPath();

} // namespace lanes
