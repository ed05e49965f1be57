#pragma once

#include <QObject>

#include <map>

#include "platform/EventMonitors.h"

namespace tavlo {

// Local monitors over the application's own mouse and key events, seen
// before any window handles them; an open menu's events are its own. Qt sees no other application's
// events, so addGlobalMonitor() always answers none. Main thread.
class QtEventMonitors final : public QObject, public EventMonitors {
    Q_OBJECT
  public:
    QtEventMonitors();
    ~QtEventMonitors() override;

    Token addLocalMonitor(const std::vector<InputEventType>& types, LocalHandler handler) override;
    std::optional<Token> addGlobalMonitor(const std::vector<InputEventType>& types,
                                          GlobalHandler handler) override;
    void removeMonitor(Token token) override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Monitor {
        std::vector<InputEventType> types;
        LocalHandler handler;
    };
    std::map<Token, Monitor> monitors_;
    Token nextToken_ = 1;
};

}  // namespace tavlo
