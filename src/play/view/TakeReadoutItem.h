#pragma once

#include "lanes/model/Recording.h"
#include "play/view/ControlItem.h"
#include "play/view/ControlPaint.h"

#include <QPointer>
#include <QVariant>
#include <optional>

namespace play {

// The record field's moving readouts, one item with three faces:
// - CountIn: the count-in number (4, 3, 2, 1 across the bar, the engine's
//   own count when the local clock is 2 or more off) flashing on each beat,
//   beside four dots filling from the top;
// - Elapsed: the bars of the take being recorded (".beat" when free, "/n"
//   over a loop) and "BAR";
// - Armed: the armed header pulsing at 0.75 Hz, in step with the REC button.
class TakeReadoutItem : public play::ControlItem {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(Face face READ faceKind WRITE setFaceKind NOTIFY lookChanged)
    // Count-in: the engine's count; undefined when it sends none.
    Q_PROPERTY(QVariant server READ serverValue WRITE setServer NOTIFY lookChanged)
    // Elapsed: recording, whose live take is read every frame; without it,
    // the take's times (seconds since 2001) and tempo below.
    Q_PROPERTY(lanes::Recording* recorder READ recorder WRITE setRecorder NOTIFY lookChanged)
    Q_PROPERTY(QVariant startedAt READ startedAtValue WRITE setStartedAt NOTIFY lookChanged)
    Q_PROPERTY(QVariant stoppedAt READ stoppedAtValue WRITE setStoppedAt NOTIFY lookChanged)
    Q_PROPERTY(double bpm READ bpm WRITE setBpm NOTIFY lookChanged)
    Q_PROPERTY(QVariant loopBars READ loopBarsValue WRITE setLoopBars NOTIFY lookChanged)
    Q_PROPERTY(bool finishing READ finishing WRITE setFinishing NOTIFY lookChanged)
    // Armed: the header's text.
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY lookChanged)
    // What it shows now (tests): "3", "2.4", "1/4".
    Q_PROPERTY(QString shownText READ shownText NOTIFY lookChanged)

public:
    enum class Face { CountIn, Elapsed, Armed };
    Q_ENUM(Face)

    explicit TakeReadoutItem(QQuickItem* parent = nullptr);

    void paint(QPainter* painter) override;

    Face faceKind() const { return face_; }
    void setFaceKind(Face face);
    QVariant serverValue() const;
    void setServer(const QVariant& value);
    lanes::Recording* recorder() const { return recorder_; }
    void setRecorder(lanes::Recording* recorder);
    QVariant startedAtValue() const;
    void setStartedAt(const QVariant& value);
    QVariant stoppedAtValue() const;
    void setStoppedAt(const QVariant& value);
    double bpm() const { return bpm_; }
    void setBpm(double bpm);
    QVariant loopBarsValue() const;
    void setLoopBars(const QVariant& value);
    bool finishing() const { return finishing_; }
    void setFinishing(bool finishing);
    QString text() const { return text_; }
    void setText(const QString& text);
    QString shownText() const;

signals:
    void lookChanged();

protected:
    bool animating(double t) const override;

private:
    void changed();
    double takeBeats(double t) const;
    double beatsToNextBar(double t) const;
    void paintCountIn(QPainter* painter, double t);
    void paintElapsed(QPainter* painter, double t);
    void paintArmed(QPainter* painter, double t);

    Face face_ = Face::CountIn;
    QPointer<lanes::Recording> recorder_;
    std::optional<int> server_;
    std::optional<double> startedAt_;
    std::optional<double> stoppedAt_;
    double bpm_ = 120;
    std::optional<qint64> loopBars_;
    bool finishing_ = false;
    QString text_;
    paint::ShadowCache glows_;
};

} // namespace play
