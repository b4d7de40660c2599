#pragma once

#include "lanes/model/LiveRec.h"
#include "lanes/model/RecRecords.h"

#include <QObject>
#include <QString>

namespace lanes {

// What the transport's REC column and record field read of recording and ask
// of it: the recording state, the role the next take goes into and whether it
// overdubs, the live take (its level, peaks and times, read while the field
// draws), the R key and the "rec" requests. The recorder provides it; the play
// views depend on this and on nothing else of the lanes. The observed values
// notify through the signals below.
class Recording : public QObject {
    Q_OBJECT

    Q_PROPERTY(lanes::RecUI rec READ rec NOTIFY recChanged)
    Q_PROPERTY(QString recState READ recState NOTIFY recChanged)
    // The role the next recording goes into, and whether it overdubs.
    Q_PROPERTY(QString recTargetRole READ recTargetRole NOTIFY recTargetChanged)
    Q_PROPERTY(bool wantsOverdub READ wantsOverdub NOTIFY recTargetChanged)

public:
    using QObject::QObject;

    virtual const RecUI& rec() const = 0;
    QString recState() const { return rec().state; }
    virtual QString recTargetRole() const = 0;
    virtual bool wantsOverdub() const = 0;
    // The take being recorded, read every frame while it is drawn.
    virtual const LiveRec& live() const = 0;

    // The R key and the REC button: arm, cancel or stop by the state.
    Q_INVOKABLE virtual void recKey() = 0;
    // "arm", "cancel", "stop" or "undo_pass".
    Q_INVOKABLE virtual void sendRec(const QString& action) = 0;

signals:
    void recChanged();
    void recTargetChanged();
};

} // namespace lanes
