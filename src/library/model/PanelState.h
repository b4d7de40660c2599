#pragma once

#include "engine/model/TimeBase.h"
#include "library/model/LibraryTypes.h"

#include <QObject>
#include <QSet>
#include <QVariant>
#include <optional>

namespace engine {
class EngineClient;
}

namespace library {

// What the Library panel is doing: whether it is open, the browser's filter,
// the ticked rows, the role picker, the open key or tempo edit, the audition
// the user just asked for, the folder armed for removal and the one-line
// note. Each notifies only when its value changes. The removal arming, the
// audition and the note clear themselves later through the client's time
// base, unless something newer replaced them.
class PanelState final : public QObject {
    Q_OBJECT

    Q_PROPERTY(bool open READ open NOTIFY openChanged)
    Q_PROPERTY(QVariantList selection READ selectionValue NOTIFY selectionChanged)
    Q_PROPERTY(
        QVariant pickerFor READ pickerForValue WRITE setPickerForValue NOTIFY pickerForChanged)
    Q_PROPERTY(bool editOpen READ editOpen NOTIFY editChanged)
    // The open edit: the file's id (as QML's numbers hold it), the field
    // ("key" or "bpm") and the text typed; -1 and empty texts when none is
    // open.
    Q_PROPERTY(double editId READ editIdValue NOTIFY editChanged)
    Q_PROPERTY(QString editField READ editField NOTIFY editChanged)
    Q_PROPERTY(QString editText READ editText NOTIFY editChanged)
    Q_PROPERTY(QVariant auditionLocal READ auditionLocalValue NOTIFY auditionLocalChanged)
    Q_PROPERTY(QVariant removeAsk READ removeAskValue NOTIFY removeAskChanged)
    Q_PROPERTY(QVariant filterRootId READ filterRootIdValue NOTIFY filterChanged)
    // The browser's filter: q, role, bpmLo, bpmHi, key, usable, rootId (null
    // when not set), sort and page.
    Q_PROPERTY(QVariantMap filterValue READ filterValue NOTIFY filterChanged)
    Q_PROPERTY(QString note READ noteText NOTIFY noteChanged)

public:
    explicit PanelState(engine::EngineClient& client, QObject* parent = nullptr);
    ~PanelState() override;
    PanelState(const PanelState&) = delete;
    PanelState& operator=(const PanelState&) = delete;

    bool open() const { return open_; }
    void setOpen(bool open);
    // Whether a Library panel is there to show the model (true unless the
    // application has none): without one the Library never opens, so it
    // cannot hold the keys behind something the player cannot see.
    void setPanelAvailable(bool available) { panelAvailable_ = available; }
    bool panelAvailable() const { return panelAvailable_; }

    const LibFilter& filter() const { return filter_; }
    void setFilter(const LibFilter& filter);

    const QSet<qint64>& selection() const { return selection_; }
    void setSelection(const QSet<qint64>& selection);
    Q_INVOKABLE void setSelectedIds(const QVariantList& ids);
    // A row's checkmark.
    Q_INVOKABLE void toggleSelected(qint64 fileId);
    Q_INVOKABLE void clearSelection() { setSelection({}); }

    std::optional<qint64> pickerFor() const { return pickerFor_; }
    void setPickerFor(std::optional<qint64> id);
    // A row's role chip: opens its picker or closes it; drops an open edit.
    Q_INVOKABLE void togglePicker(qint64 fileId);

    const std::optional<LibEdit>& edit() const { return edit_; }
    bool editOpen() const { return edit_.has_value(); }
    void setEdit(const std::optional<LibEdit>& edit);
    // Begins an edit of a row's key ("key") or tempo ("bpm") with its text.
    Q_INVOKABLE void beginEdit(qint64 fileId, const QString& field, const QString& text);
    Q_INVOKABLE void setEditText(const QString& text);

    // Esc inside the panel: drops the edit, else the picker, else the ticks.
    // Returns false when there was none of them.
    bool stepBack();

    std::optional<qint64> auditionLocal() const { return auditionLocal_; }
    void setAuditionLocal(std::optional<qint64> id);
    // Shows `id` as auditioning for `seconds`, unless another replaces it.
    void showAudition(qint64 id, double seconds);

    std::optional<qint64> removeAsk() const { return removeAsk_; }
    void setRemoveAsk(std::optional<qint64> id);
    // Arms the folder for a few seconds; a newer arming takes over.
    void armRemoval(qint64 id);
    // Drops the arming and its pending clear.
    void disarmRemoval();

    const std::optional<QString>& note() const { return note_; }
    // A one-line notice, cleared 5 s later unless another replaced it.
    void setLibraryNote(const QString& text);

    // QML forms.
    QVariantList selectionValue() const;
    QVariant pickerForValue() const;
    void setPickerForValue(const QVariant& id);
    double editIdValue() const { return edit_ ? static_cast<double>(edit_->id) : -1; }
    QString editField() const;
    QString editText() const { return edit_ ? edit_->text : QString(); }
    QVariant auditionLocalValue() const;
    QVariant removeAskValue() const;
    QVariant filterRootIdValue() const;
    QVariantMap filterValue() const;
    QString noteText() const { return note_.value_or(QString()); }

signals:
    void openChanged();
    void filterChanged();
    void selectionChanged();
    void pickerForChanged();
    void editChanged();
    void auditionLocalChanged();
    void removeAskChanged();
    void noteChanged();

private:
    engine::TimeBase& time() const;

    engine::EngineClient& client_;
    bool open_ = false;
    bool panelAvailable_ = true;
    LibFilter filter_;
    QSet<qint64> selection_;
    std::optional<qint64> pickerFor_;
    std::optional<LibEdit> edit_;
    std::optional<qint64> auditionLocal_;
    std::optional<qint64> removeAsk_;
    std::optional<QString> note_;
    // The pending clears; a newer one replaces (cancels) the older.
    std::optional<engine::TimeBase::Handle> noteTask_;
    std::optional<engine::TimeBase::Handle> removeTask_;
    std::optional<engine::TimeBase::Handle> auditionTask_;
};

} // namespace library
