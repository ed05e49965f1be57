#pragma once

#include <memory>

#include "platform/EventMonitors.h"

namespace tavlo {

// The application's event monitors on macOS: local monitors are those of
// `local` (the interface toolkit's, which sees this application's events
// before its windows), global ones watch the mouse and keys of other
// applications through NSEvent's global monitors, whose handlers run on the
// main thread; they see no event of this application's own. Key events of
// other applications reach a global monitor only while the process is
// trusted for Accessibility. A global monitor is none when the system
// refuses it. Main thread.
class MacEventMonitors final : public EventMonitors {
  public:
    explicit MacEventMonitors(std::shared_ptr<EventMonitors> local);
    ~MacEventMonitors() override;
    MacEventMonitors(const MacEventMonitors&) = delete;
    MacEventMonitors& operator=(const MacEventMonitors&) = delete;

    Token addLocalMonitor(const std::vector<InputEventType>& types, LocalHandler handler) override;
    std::optional<Token> addGlobalMonitor(const std::vector<InputEventType>& types,
                                          GlobalHandler handler) override;
    void removeMonitor(Token token) override;

  private:
    struct Monitors;
    std::unique_ptr<Monitors> monitors_;
};

}  // namespace tavlo
