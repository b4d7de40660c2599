/*
 * VELMORIN_HAVE_MEDIA_DEVICES decides at compile time which watcher is made; the caller owns it
 * and calls start() itself.
 */
#include "lanes/model/OutputWatcher.h"

#ifdef VELMORIN_HAVE_MEDIA_DEVICES
#include "lanes/model/SystemOutputWatcher.h"
#endif

namespace lanes {

std::unique_ptr<OutputWatcher> makeSystemOutputWatcher() {
#ifdef VELMORIN_HAVE_MEDIA_DEVICES
    return std::make_unique<SystemOutputWatcher>();
#else
    return std::make_unique<NoOutputWatcher>();
#endif
}

} // namespace lanes
