// The hour-glass cursor around long commands: a nesting counter whose first
// BeginBusy and last EndBusy notify a hook that the application installs.
// Every thread counts its own nesting; the hook is called on the thread
// whose busy state changes (and may ignore threads other than its own).
#pragma once
#include <functional>

namespace tk3d {

// Called with true when the busy state starts and false when it ends.
using TBusyHook = std::function<void(bool busy)>;

void SetBusyHook(TBusyHook hook);
void BeginBusy();
// Never takes the counter below 0.
void EndBusy();
// The calling thread's nesting.
int BusyDepth();

// Begins on construction and ends on destruction, also when a command fails.
class TBusyScope {
public:
    TBusyScope() { BeginBusy(); }
    ~TBusyScope() { EndBusy(); }
    TBusyScope(const TBusyScope&) = delete;
    TBusyScope& operator=(const TBusyScope&) = delete;
};

}  // namespace tk3d
