#pragma once

// Shared by the listening-back and ATMOS tests (song map, play and their
// views): a client on hand-moved time with its link and listening back
// installed, whose actions go to the kit's fake sender on scripted replies.

#include "FakeSender.h"
#include "Snapshots.h"
#include "engine/link/ClientLink.h"
#include "engine/model/EngineClient.h"
#include "songmap/model/Review.h"
#include "songmap/model/ReviewInstall.h"

#include <QStringList>
#include <memory>

namespace rig {

using FakeSender = kit::Wire;
using kit::jsonText;
using kit::reviewBlock;
using kit::Snap;

// A client on hand-moved time with its link, a scripted transport and
// listening back installed.
struct ReviewRig {
    explicit ReviewRig(bool mock = false) {
        auto t = std::make_unique<engine::ManualTimeBase>(1000);
        time = t.get();
        client = std::make_unique<engine::EngineClient>(std::move(t));
        link = std::make_unique<engine::ClientLink>(*client);
        sender = kit::installFakeSender(*client);
        sender->scripted = true;
        review = songmap::installReview(*client, *link, mock);
        // Every toast shown, also those whose time is up by the end of a test.
        QObject::connect(client->toasts(), &QAbstractItemModel::rowsInserted, client.get(),
                         [this](const QModelIndex&, int first, int last) {
                             for (int i = first; i <= last; ++i) {
                                 const engine::Toast& toast = client->toasts()->visible().at(i);
                                 shown << toast.title + QStringLiteral(" / ") + toast.detail;
                             }
                         });
    }
    ~ReviewRig() {
        link.reset();
        client.reset();
    }
    ReviewRig(const ReviewRig&) = delete;
    ReviewRig& operator=(const ReviewRig&) = delete;

    void apply(const Snap& snap) { kit::applySnapshot(*client, snap.json()); }

    // Moves time in small steps, delivering replies as they come.
    void run(double seconds, double step = 0.01) {
        sender->flush();
        for (double done = 0; done < seconds - 1e-9; done += step) {
            time->advance(std::min(step, seconds - done));
            sender->flush();
        }
    }

    // "title / detail" of each visible toast.
    QStringList toasts() const {
        QStringList out;
        for (const engine::Toast& t : client->toasts()->visible()) {
            out << t.title + QStringLiteral(" / ") + t.detail;
        }
        return out;
    }

    QStringList shown; // "title / detail" of every toast shown so far
    engine::ManualTimeBase* time = nullptr;
    std::unique_ptr<engine::EngineClient> client;
    std::unique_ptr<engine::ClientLink> link;
    std::shared_ptr<kit::Wire> sender;
    songmap::Review* review = nullptr;
};

} // namespace rig
