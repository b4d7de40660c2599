// The hooks of the song map, listening back and loops.

#include "diagnostics/model/HookRegistry.h"
#include "diagnostics/model/HookTable.h"
#include "engine/model/EngineClient.h"
#include "platform/UserDefaults.h"
#include "songmap/model/MapDrafts.h"
#include "songmap/model/Review.h"

#include <QJsonObject>

namespace diagnostics {

// Each handler captures its own copy of the targets, so the caller's struct may go away, but the
// objects it points to must outlive the handlers. Pointers filled in after this call are not seen.
void registerMapHooks(HookRegistry& registry, const HookTargets& t) {
    registry.registerPath(QStringLiteral("hover"), [t](qint64 n) {
        if (t.client != nullptr) {
            // Only -1 clears the hover; any other number is passed on as it is.
            t.client->feedback()->setDebugHover(n == -1 ? std::nullopt : std::optional<qint64>(n));
        }
    });
    registry.registerPath(QStringLiteral("seek.node"), [t](qint64 n) {
        // The bounds check against the drawn layout comes first, which also makes the narrowing to
        // int below harmless.
        if (t.client == nullptr || t.window == nullptr || n < 0 || n >= t.window->mapStepCount()) {
            return;
        }
        // A step without a number of its own is addressed by its index: index 3 then seeks step 3.
        const qint64 step = t.window->mapStepNumber(static_cast<int>(n)).value_or(n);
        t.client->act(QStringLiteral("seek"), QJsonObject{{QStringLiteral("step"), step}});
    });
    registry.registerPath(QStringLiteral("ghost.click"), [t](qint64 n) {
        // Guards only the conversion to int; whether an n-th label exists is left to the window.
        if (t.window != nullptr && n >= 0 && n <= std::numeric_limits<int>::max()) {
            t.window->clickGhost(static_cast<int>(n));
        }
    });
    registry.registerPath(QStringLiteral("review.bar"), [t](qint64 n) {
        if (t.review != nullptr) {
            t.review->listenFromBar(std::max<qint64>(n, 0));
        }
    });
    registry.registerPath(QStringLiteral("review.alt"), [t](qint64 n) {
        if (t.review != nullptr) {
            // Names a bar but no step, unlike review.node.alt, which looks both up in the drawn
            // layout. A negative bar becomes 0.
            t.review->branchCard()->askMapBranch(std::max<qint64>(n, 0), std::nullopt);
        }
    });
    registry.registerPath(QStringLiteral("review.node.alt"), [t](qint64 n) {
        if (t.review == nullptr || t.window == nullptr || n < 0 || n >= t.window->mapStepCount()) {
            return;
        }
        const int index = static_cast<int>(n);
        // A step without a bar does nothing, while a missing step number falls back to the index
        // as in seek.node.
        if (const std::optional<qint64> bar = t.window->mapStepBar(index)) {
            t.review->branchCard()->askMapBranch(
                *bar, std::optional<qint64>(t.window->mapStepNumber(index).value_or(n)));
        }
    });
    registry.registerPath(QStringLiteral("review.confirm.branch"), [t](qint64) {
        if (t.review != nullptr) {
            t.review->confirmKeyBranch();
        }
    });
    registry.registerPath(QStringLiteral("review.confirm.cancel"), [t](qint64) {
        if (t.review != nullptr) {
            t.review->clearReviewConfirm();
        }
    });
    // Both paths share one handler body and differ only in the flag, which is copied into each
    // lambda because the loop variable ends with its pass.
    for (const auto& [path, option] : {std::pair{QStringLiteral("map.click"), false},
                                       std::pair{QStringLiteral("map.altclick"), true}}) {
        registry.registerPath(path, [t, option = option](qint64 n) {
            if (t.review != nullptr) {
                t.review->branchCard()->mapClickBar(std::max<qint64>(n, 0), std::nullopt, option);
            }
        });
    }
    registry.registerPath(QStringLiteral("map.confirm.branch"), [t](qint64) {
        // Acts only while a map confirmation is pending, so posting the hook at another time
        // changes nothing.
        if (t.review != nullptr && t.review->branchCard()->mapConfirm()) {
            t.review->branchCard()->confirmPendingMapBranch();
        }
    });
    registry.registerPath(QStringLiteral("map.confirm.cancel"), [t](qint64) {
        if (t.review != nullptr) {
            t.review->clearMapConfirm();
        }
    });
    registry.registerPath(QStringLiteral("map.draghint"), [t](qint64 n) {
        // The stored flag is removed before the hint is requested, so an earlier showing is
        // forgotten; this happens even without a review.
        platform::userDefaults()->remove(QLatin1String(platform::keys::dragHintShown));
        if (t.review != nullptr) {
            t.review->hintPill()->maybeShowDragHint(static_cast<double>(std::max<qint64>(n, 0)));
        }
    });
    registry.registerPath(QStringLiteral("transport.rewind"), [t](qint64) {
        if (t.review != nullptr) {
            // With no earlier section start, listening begins at bar 0.
            t.review->listenFromBar(t.review->sections()->previousSectionStart().value_or(0));
        }
    });
    registry.registerPath(QStringLiteral("transport.forward"), [t](qint64) {
        if (t.review != nullptr) {
            t.review->forwardSection();
        }
    });
    registry.registerPath(QStringLiteral("loop.drag"), [t](qint64 n) {
        if (t.drafts == nullptr) {
            return;
        }
        // N packs the start and the length as start * 100 + bars: 1204 drafts 4 bars from 12. A
        // length of 0 becomes 1, so 1200 drafts one bar from 12, and 99 is the longest that fits.
        // Zero or less clears the draft.
        if (n <= 0) {
            t.drafts->clearLoopDraft();
            return;
        }
        const qint64 bars = n % 100;
        t.drafts->setLiveLoopDraft(n / 100, bars <= 1 ? 1 : bars);
    });
    registry.registerPath(QStringLiteral("loop.drag.release"), [t](qint64) {
        // Requests the loop held in the current draft, such as one set by loop.drag, and does
        // nothing without one. The span is copied first, so the request does not depend on the
        // draft staying unchanged.
        if (t.drafts != nullptr && t.drafts->loopDraft()) {
            const engine::LoopSpan span = t.drafts->loopDraft()->span;
            t.drafts->requestLoop(static_cast<double>(span.start), static_cast<double>(span.bars));
        }
    });
    registry.registerPath(QStringLiteral("loop.request"), [t](qint64 n) {
        if (t.drafts != nullptr) {
            // Here N is start * 1000 plus the length in tenths of a bar, which allows fractions:
            // 8025 asks for 2.5 bars from 8. The start uses integer division, so the length digits
            // do not leak into it.
            t.drafts->requestLoop(static_cast<double>(n / 1000),
                                  static_cast<double>(n % 1000) / 10.0);
        }
    });
}

} // namespace diagnostics
