#include "store/WorkWhileWaiting.h"

#include <future>
#include <system_error>

namespace tavelor {

void RunWhileWaiting(const std::function<void()>& work, const std::function<void()>& meanwhile,
                     std::chrono::milliseconds every) {
    std::future<void> done;
    try {
        done = std::async(std::launch::async, work);
    } catch (const std::system_error&) {
        work();
        return;
    }
    // The future waits for the thread when it goes, also when meanwhile()
    // throws: work never outlives what it was given.
    while (done.wait_for(every) != std::future_status::ready)
        meanwhile();
    done.get();
}

} // namespace tavelor
