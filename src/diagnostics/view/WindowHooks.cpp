/*
 * Acts on the main window for the hooks: it posts key and mouse events to it, searches its item
 * tree, sizes and places it, and saves a picture of its content. The window is held by a guarded
 * pointer, so each method that touches it tests for null first and then does nothing or returns an
 * empty result. Questions about the song map don't touch the window; they go to the callbacks in
 * map_. Sizes given to the resize methods and returned by contentSize leave out the menu bar,
 * while frame covers the whole window.
 */
#include "diagnostics/view/WindowHooks.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QQuickItem>
#include <QScreen>
#include <QTimer>

namespace diagnostics {
namespace {

// Compared with the meta object's class name as a whole, namespace included, so renaming or moving
// the class means changing this text too.
constexpr auto faderPillClass = "lanes::FaderPill";

// The time stamps of posted pointer events, in milliseconds.
const QElapsedTimer& eventClock() {
    // Started on first use and shared by all gestures, so time stamps keep rising from one gesture
    // to the next.
    static const QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock;
}

// Adds an item before its children, so faderPillFrame finds the first match in that order.
void collectItems(QQuickItem* item, QList<QQuickItem*>& out) {
    if (item == nullptr) {
        return;
    }
    out << item;
    for (QQuickItem* child : item->childItems()) {
        collectItems(child, out);
    }
}

// The deepest visible item under a scene point, children on top first.
QQuickItem* deepestAt(QQuickItem* item, const QPointF& scenePoint) {
    // A hidden or fully transparent item rules out its whole subtree, since its children don't
    // show either.
    if (item == nullptr || !item->isVisible() || item->opacity() <= 0) {
        return nullptr;
    }
    QList<QQuickItem*> children = item->childItems();
    // The stable sort keeps sibling order for equal z, and the walk below runs backwards: children
    // A, B, C with z 0, 1, 0 are tried as B, C, A.
    std::stable_sort(children.begin(), children.end(),
                     [](const QQuickItem* a, const QQuickItem* b) { return a->z() < b->z(); });
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        if (QQuickItem* hit = deepestAt(*it, scenePoint)) {
            return hit;
        }
    }
    // The item's own bounds are tested only after its children, so a child reaching outside its
    // parent can still be hit. An item without area is no hit itself.
    const QPointF local = item->mapFromScene(scenePoint);
    return item->contains(local) && item->width() > 0 && item->height() > 0 ? item : nullptr;
}

} // namespace

WindowHooks::WindowHooks(QQuickWindow* window, MapAccess map, ContentRender render)
    : window_(window)
    , map_(std::move(map))
    , render_(std::move(render)) {}

bool WindowHooks::visible() const {
    return window_ != nullptr && window_->isVisible();
}

void WindowHooks::postKey(const HookKey& key) {
    if (window_ == nullptr) {
        return;
    }
    // The event queue takes ownership of both events and delivers them later, press first; the
    // window has not seen the key yet when this returns.
    QCoreApplication::postEvent(window_, new QKeyEvent(QEvent::KeyPress, key.key, key.modifiers,
                                                       key.scanCode, 0, 0, key.text));
    QCoreApplication::postEvent(window_, new QKeyEvent(QEvent::KeyRelease, key.key, key.modifiers,
                                                       key.scanCode, 0, 0, key.text));
}

std::optional<QRectF> WindowHooks::faderPillFrame(const QString& role) const {
    if (window_ == nullptr) {
        return std::nullopt;
    }
    QList<QQuickItem*> items;
    collectItems(window_->contentItem(), items);
    for (QQuickItem* item : items) {
        // A hidden pill with the same role is passed over, so the search can go on to a visible
        // one.
        if (qstrcmp(item->metaObject()->className(), faderPillClass) == 0 && item->isVisible() &&
            item->property("role").toString() == role) {
            // The rectangle starts at 0,0 because it is in the item's own coordinates; mapping it
            // applies the position and transforms of all its ancestors.
            return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        }
    }
    return std::nullopt;
}

QString WindowHooks::hitItem(const QPointF& at) const {
    if (window_ == nullptr) {
        return QStringLiteral("nothing");
    }
    const QQuickItem* hit = deepestAt(window_->contentItem(), at);
    return hit != nullptr ? QString::fromLatin1(hit->metaObject()->className())
                          : QStringLiteral("nothing");
}

bool WindowHooks::isActive() const {
    return window_ != nullptr && window_->isActive();
}

void WindowHooks::activate() {
    if (window_ != nullptr) {
        // Raising changes only the stacking order. Activation is a request to the window system,
        // so isActive may still be false right after this.
        window_->raise();
        window_->requestActivate();
    }
}

// Returns the number of events scheduled, before they are sent: 2 for a click, 12 for a drag, 0
// without a window.
int WindowHooks::postGesture(const HookMouseGesture& gesture) {
    if (window_ == nullptr) {
        return 0;
    }
    // As a pointer reports them: the press changes the left button, the
    // moves change none while it is held, the release lets it go.
    struct Step {
        QEvent::Type type;
        QPointF at;
        Qt::MouseButton button;
        Qt::MouseButtons buttons;
    };
    QList<Step> steps;
    steps << Step{QEvent::MouseButtonPress, gesture.from, Qt::LeftButton, Qt::LeftButton};
    if (gesture.dx != 0) {
        for (int i = 1; i <= 10; ++i) {
            // With dx 50 the moves land at +5, +10 and so on to +50, so the pointer is already at
            // the release point when the button goes up.
            steps << Step{QEvent::MouseMove, gesture.from + QPointF(gesture.dx * i / 10.0, 0),
                          Qt::NoButton, Qt::LeftButton};
        }
    }
    steps << Step{QEvent::MouseButtonRelease, gesture.from + QPointF(gesture.dx, 0), Qt::LeftButton,
                  Qt::NoButton};
    for (qsizetype k = 0; k < steps.size(); ++k) {
        const Step step = steps.at(k);
        const QPointer<QQuickWindow> window = window_;
        const Qt::KeyboardModifiers modifiers = gesture.modifiers;
        // Steps are 20 ms apart, so a drag's release comes after 220 ms. The window may go away
        // meanwhile: as the timer's context it cancels the step.
        QTimer::singleShot(static_cast<int>(k) * 20, window_, [window, step, modifiers] {
            if (window == nullptr) {
                return;
            }
            // Worked out when the step fires, so a window moved during the gesture still gets the
            // right global position.
            const QPointF global = window->mapToGlobal(step.at);
            auto* event = new QMouseEvent(step.type, step.at, step.at, global, step.button,
                                          step.buttons, modifiers);
            event->setTimestamp(static_cast<quint64>(eventClock().elapsed()));
            QCoreApplication::postEvent(window, event);
        });
    }
    return static_cast<int>(steps.size());
}

// Each map callback may be unset; the answer is then zero, no value or false, as for a map with
// nothing to show.
int WindowHooks::mapStepCount() const {
    return map_.stepCount ? map_.stepCount() : 0;
}

std::optional<qint64> WindowHooks::mapStepNumber(int index) const {
    return map_.stepNumber ? map_.stepNumber(index) : std::nullopt;
}

std::optional<qint64> WindowHooks::mapStepBar(int index) const {
    return map_.stepBar ? map_.stepBar(index) : std::nullopt;
}

bool WindowHooks::clickGhost(int n) {
    return map_.clickGhost && map_.clickGhost(n);
}

// Zero when the window has no such property, which leaves the sizes below unchanged.
int WindowHooks::menuBarHeight() const {
    return window_ != nullptr ? window_->property("menuBarHeight").toInt() : 0;
}

void WindowHooks::resizeCentred(int width, int height) {
    if (window_ == nullptr) {
        return;
    }
    // The caller's height is the content's: 900 x 600 with a menu bar of 30 makes a window of 900
    // x 630.
    const QSize size(width, height + menuBarHeight());
    window_->resize(size);
    if (const QScreen* screen = window_->screen()) {
        const QRect area = screen->availableGeometry();
        // Centres on the area left free by panels and docks, using the requested size, since the
        // resize may not have taken effect yet.
        window_->setPosition(area.center() - QPoint(size.width() / 2, size.height() / 2));
    }
}

void WindowHooks::resizeKeepingTop(int width, int height) {
    if (window_ == nullptr) {
        return;
    }
    const QRect before = window_->geometry();
    const int left = window_->screen() != nullptr ? window_->screen()->geometry().left() : 0;
    // Keeps the top left corner, except that a window starting left of its screen is moved to the
    // screen's edge: x -40 on a screen starting at 0 becomes 0.
    window_->setGeometry(
        QRect(std::max(before.x(), left), before.y(), width, height + menuBarHeight()));
}

QRectF WindowHooks::frame() const {
    if (window_ == nullptr) {
        return {};
    }
    QRect frame = window_->frameGeometry();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Makes the position relative to the primary screen's corner; it is negative for a window
        // left of or above that screen.
        frame.translate(-screen->geometry().topLeft());
    }
    return frame;
}

QSizeF WindowHooks::contentSize() const {
    if (window_ == nullptr) {
        return {};
    }
    return QSizeF(window_->width(), std::max(window_->height() - menuBarHeight(), 0));
}

bool WindowHooks::renderTo(const QString& path) {
    if (window_ == nullptr || !render_) {
        return false;
    }
    // The content below the menu bar, built anew rather than grabbed: what
    // the live window shows of a moment (a scrolled list, a hover) stays out.
    const QImage content = render_(contentSize().toSize());
    // Writes PNG whatever the suffix of the path, and returns false when the picture is null or
    // can't be saved.
    return !content.isNull() && content.save(path, "PNG");
}

} // namespace diagnostics
