#pragma once

// What the SEED card shows of the summon model and what its clicks do: the
// zone's content and label line, the detected key and tempo badges and the
// rules for adopting them, the LAYER switch, and the files that may become
// the seed (dropped or chosen; anything but a local audio file is refused
// without a word).

#include "summon/model/SummonModel.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace summon {

class SeedCardState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(summon::SummonModel* summon READ summon WRITE setSummon NOTIFY summonChanged)
    Q_PROPERTY(bool hasSeed READ hasSeed NOTIFY changed)
    // A seed, its peaks or a recording under way.
    Q_PROPERTY(bool hasContent READ hasContent NOTIFY changed)
    Q_PROPERTY(QString label READ label NOTIFY changed)
    Q_PROPERTY(bool labelBusy READ labelBusy NOTIFY changed)
    Q_PROPERTY(QString note READ note NOTIFY changed)
    // Each badge: {"text", "detail", "dot" ("aqua", "white", "tempo",
    // "cyan"), "warm", "clickable", "help"}; empty when not shown.
    Q_PROPERTY(QVariantMap keyBadge READ keyBadge NOTIFY changed)
    Q_PROPERTY(QVariantMap tempoBadge READ tempoBadge NOTIFY changed)
    Q_PROPERTY(bool layerOn READ layerOn NOTIFY changed)
    // Where the seed file dialog starts: the folder of the last seed file
    // taken in this run, else the Music folder.
    Q_PROPERTY(QString chooserFolder READ chooserFolder NOTIFY changed)

public:
    explicit SeedCardState(QObject* parent = nullptr);

    SummonModel* summon() const { return summon_; }
    void setSummon(SummonModel* summon);

    bool hasSeed() const;
    bool hasContent() const;
    QString label() const;
    bool labelBusy() const;
    QString note() const;
    QVariantMap keyBadge() const;
    QVariantMap tempoBadge() const;
    bool layerOn() const;
    static QString chooserFolder();

    // The detected values into the draft (stored only when they change it);
    // the card is marked as the user's either way.
    Q_INVOKABLE void useDetectedKey();
    Q_INVOKABLE void useDetectedTempo();
    // A dropped or chosen file: analysed when it is a local audio file;
    // false (and nothing happens) otherwise.
    Q_INVOKABLE bool takeFile(const QUrl& url);
    // The first of the dropped files, as `takeFile`; false for none.
    Q_INVOKABLE bool takeDrop(const QList<QUrl>& urls);

    // "83%" for 0.834: the confidence in whole percent, halves away from 0.
    static QString confidenceText(double confidence);

signals:
    void summonChanged();
    void changed();

private:
    const engine::SeedInfo* seed() const;
    QPointer<SummonModel> summon_;
};

} // namespace summon
