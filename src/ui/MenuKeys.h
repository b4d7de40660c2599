#pragma once

// What a menu's keys and its pointer do, as the desktop's menus behave:
// Down and Up move the highlight to the next and the previous row that can
// be chosen (round the ends), Home and End to the first and the last,
// Return and Enter choose the highlighted row, and typed letters move it to
// the next row whose text begins with what was typed (a pause of a second
// starts the typing over; one letter typed again steps through the rows
// that begin with it). The pointer resting on a row highlights it.
//
// When the rows change while the menu is open, the highlight stays where
// the pointer rests (the row now there), so the highlighted row, the one
// Return chooses and the one a click reaches are the same; with the pointer
// elsewhere it stays with its row, known by its text.
//
// The item holds the keyboard focus while `active` (the menu is open) and
// gives it back to the item that had it when it lets go. Escape and the
// other keys pass to the items around it.

#include <QElapsedTimer>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class QKeyEvent;

namespace ui {

// Typing to find a row: the next row whose text begins with what was typed
// (a pause of `pauseMs` starts the typing over; one letter typed again steps
// through the rows that begin with it). Rows with an empty text are never
// found.
class TypeAhead {
public:
    static constexpr qint64 pauseMs = 1000;

    // The row `text`, typed at `msecs` on a steady clock, moves the highlight
    // to from `current` (-1 for none), or -1 when no row begins so.
    int next(const QStringList& rows, int current, const QString& text, qint64 msecs);
    void clear() { typed_.clear(); }

private:
    QString typed_;
    qint64 typedAt_ = 0;
};

// Gives the keys back to `before` (the window's content when it is gone, or
// hidden, or in another window) as a menu closes: the items of `chain`, the
// menu's focus chain from the menu up, let go of the focus first, so that
// the keys land on `before` itself even where it holds the menu.
void giveKeysTo(QQuickWindow& window, QQuickItem* before, const QList<QQuickItem*>& chain);

class MenuKeys : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    // Per row: the text typing looks for, or null (undefined, empty) for a
    // row that cannot be chosen (a divider, a disabled entry).
    Q_PROPERTY(QVariantList rows READ rows WRITE setRows NOTIFY rowsChanged)
    // The highlighted row, -1 for none.
    Q_PROPERTY(int current READ current WRITE setCurrent NOTIFY currentChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)

public:
    explicit MenuKeys(QQuickItem* parent = nullptr);
    ~MenuKeys() override;

    const QVariantList& rows() const { return rows_; }
    void setRows(const QVariantList& rows);
    int current() const { return current_; }
    void setCurrent(int row);
    bool active() const { return active_; }
    void setActive(bool active);

    // Whether a row can be chosen.
    bool choosable(int row) const;

    // The pointer entered (`inside`) or left a row.
    Q_INVOKABLE void pointer(int row, bool inside);
    // Down (+1) or Up (-1); Home and End.
    void step(int direction);
    void first();
    void last();
    // Typed text at `msecs` (any steady clock).
    void type(const QString& text, qint64 msecs);
    // Return: chooses the highlighted row when it can be chosen.
    void choose();

    // The keys an open menu takes before the window's own keys: the arrows
    // up and down, Home, End, Return, Enter, and typed characters without
    // Control, Alt or Meta.
    static bool takes(const QKeyEvent& event);

signals:
    void rowsChanged();
    void currentChanged();
    void activeChanged();
    // Return or Enter on a row that can be chosen.
    void chosen(int row);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void itemChange(ItemChange change, const ItemChangeData& data) override;
    void componentComplete() override;

private:
    static QString textIn(const QVariantList& rows, int row);
    void holdFocus();
    void giveBackFocus();

    QVariantList rows_;
    int current_ = -1;
    int pointerRow_ = -1;
    bool active_ = false;
    TypeAhead typing_;
    QElapsedTimer clock_;
    QPointer<QQuickItem> focusBefore_;
    QList<QPointer<QQuickItem>> holders_;
    QPointer<QQuickWindow> window_;
};

} // namespace ui
