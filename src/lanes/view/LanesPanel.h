#pragma once

// The lanes panel's view model: which rows it shows, their geometry in the
// panel's height, the records its row views repeat and the rows its waveform
// canvases and meters draw. Follows the client's lanes, the mixer's pending
// toggles, the recorder and the input.

#include "engine/model/EngineClient.h"
#include "lanes/model/Devices.h"
#include "lanes/model/LanesLayout.h"
#include "lanes/model/Mixer.h"
#include "lanes/model/Recorder.h"
#include "lanes/view/PanelRowModel.h"
#include "lanes/view/WaveFrame.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace lanes {

class LanesPanel : public QObject {
    Q_OBJECT
    QML_ELEMENT

    // The client and its lanes features (EngineClient, Mixer, Recorder, Devices).
    Q_PROPERTY(engine::EngineClient* client READ client WRITE setClient NOTIFY inputsChanged)
    Q_PROPERTY(lanes::Mixer* mixer READ mixer WRITE setMixer NOTIFY inputsChanged)
    Q_PROPERTY(lanes::Recorder* recorder READ recorder WRITE setRecorder NOTIFY inputsChanged)
    Q_PROPERTY(lanes::Devices* devices READ devices WRITE setDevices NOTIFY inputsChanged)
    Q_PROPERTY(double panelHeight READ panelHeight WRITE setPanelHeight NOTIFY layoutChanged)
    Q_PROPERTY(double scrollY READ scrollY WRITE setScrollY NOTIFY scrollChanged)

    // The rows above the recording row, and the recording row.
    Q_PROPERTY(QAbstractListModel* rows READ rows CONSTANT)
    Q_PROPERTY(QAbstractListModel* recRows READ recRows CONSTANT)
    Q_PROPERTY(int rowCount READ rowCount NOTIFY layoutChanged)
    Q_PROPERTY(bool compact READ compact NOTIFY layoutChanged)
    Q_PROPERTY(bool fits READ fits NOTIFY layoutChanged)
    Q_PROPERTY(double rowH READ rowH NOTIFY layoutChanged)
    Q_PROPERTY(double gap READ gap NOTIFY layoutChanged)
    Q_PROPERTY(double stripWidth READ stripWidth NOTIFY layoutChanged)
    Q_PROPERTY(double visibleHeight READ visibleHeight NOTIFY layoutChanged)
    Q_PROPERTY(double contentHeight READ contentHeight NOTIFY layoutChanged)
    Q_PROPERTY(int hiddenCount READ hiddenCount NOTIFY scrollChanged)
    Q_PROPERTY(QString moreText READ moreText NOTIFY scrollChanged)
    Q_PROPERTY(QString moreHelp READ moreHelp NOTIFY scrollChanged)

    // The recording row's header and hint.
    Q_PROPERTY(QString recTitle READ recTitle NOTIFY recChanged)
    Q_PROPERTY(QString recHelp READ recHelp NOTIFY recChanged)
    Q_PROPERTY(bool recActive READ recActive NOTIFY recChanged)
    Q_PROPERTY(bool firstTake READ firstTake NOTIFY recChanged)
    Q_PROPERTY(bool hasInput READ hasInput NOTIFY recChanged)
    Q_PROPERTY(QString hint READ hint NOTIFY recChanged)
    Q_PROPERTY(QString recState READ recState NOTIFY recChanged)

public:
    explicit LanesPanel(QObject* parent = nullptr);

    engine::EngineClient* client() const { return client_; }
    Mixer* mixer() const { return mixer_; }
    Recorder* recorder() const { return recorder_; }
    Devices* devices() const { return devices_; }
    void setClient(engine::EngineClient* client);
    void setMixer(Mixer* mixer);
    void setRecorder(Recorder* recorder);
    void setDevices(Devices* devices);
    double panelHeight() const { return height_; }
    void setPanelHeight(double height);
    double scrollY() const { return scrollY_; }
    void setScrollY(double y);

    PanelRowModel* rows() const { return rows_; }
    PanelRowModel* recRows() const { return recRows_; }
    int rowCount() const { return static_cast<int>(plan_.rows.size()); }
    bool compact() const { return plan_.compact; }
    bool fits() const { return geometry_.fits; }
    double rowH() const { return geometry_.rowH; }
    double gap() const { return geometry_.gap; }
    double stripWidth() const { return geometry_.stripWidth; }
    double visibleHeight() const { return geometry_.visibleHeight; }
    double contentHeight() const { return geometry_.contentHeight; }
    int hiddenCount() const;
    QString moreText() const { return morePillText(hiddenCount()); }
    QString moreHelp() const { return morePillHelp(hiddenCount()); }

    QString recTitle() const;
    QString recHelp() const;
    bool recActive() const;
    bool firstTake() const;
    bool hasInput() const;
    QString hint() const;
    QString recState() const;

    // The rows the canvases draw: above the recording row, the recording row,
    // or all of them; and the meter roles of the rows above it.
    const QList<RowEntry>& upperEntries() const { return upperEntries_; }
    const QList<RowEntry>& recEntries() const { return recEntries_; }
    QList<RowEntry> allEntries() const { return upperEntries_ + recEntries_; }
    QStringList meterRoles() const;

    Q_INVOKABLE void toggleInputPanel();
    Q_INVOKABLE void toggleActive(const QString& role);
    Q_INVOKABLE void removeTake(const QString& role);

signals:
    void inputsChanged();
    void layoutChanged();
    void scrollChanged();
    void recChanged();
    // The rows the canvases draw changed.
    void entriesChanged();

private:
    void rebuild();
    void relayout();
    QList<engine::LaneModel> clientLanes() const;

    QPointer<engine::EngineClient> client_;
    QPointer<Mixer> mixer_;
    QPointer<Recorder> recorder_;
    QPointer<Devices> devices_;
    QList<QMetaObject::Connection> links_;
    double height_ = 250;
    double scrollY_ = 0;
    RowPlan plan_ = planRows({});
    RowGeometry geometry_;
    PanelRowModel* rows_;
    PanelRowModel* recRows_;
    QList<RowEntry> upperEntries_;
    QList<RowEntry> recEntries_;
};

} // namespace lanes
