#pragma once

#include <QMetaProperty>
#include <QObject>
#include <QSignalSpy>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tavlo {

// Spies on every change signal of an object's own properties (those its
// class declares, with a NOTIFY), to check which of them a change emitted.
class ChangeSignals {
  public:
    explicit ChangeSignals(const QObject& object) {
        for (const QMetaProperty& property : notifyingProperties(*object.metaObject())) {
            std::string name = property.notifySignal().name().toStdString();
            if (!spies_.count(name)) {
                spies_[name] = std::make_unique<QSignalSpy>(&object, property.notifySignal());
            }
        }
    }

    // The properties of `meta` itself (not of its bases) that have a change
    // signal.
    static std::vector<QMetaProperty> notifyingProperties(const QMetaObject& meta) {
        std::vector<QMetaProperty> properties;
        for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
            if (meta.property(i).hasNotifySignal()) {
                properties.push_back(meta.property(i));
            }
        }
        return properties;
    }

    // How often each signal was emitted since the last call, the silent ones
    // left out; the counts start again from zero.
    std::map<std::string, int> takeEmitted() {
        std::map<std::string, int> emitted;
        for (auto& [name, spy] : spies_) {
            if (spy->count() > 0) {
                emitted[name] = static_cast<int>(spy->count());
            }
            spy->clear();
        }
        return emitted;
    }

  private:
    std::map<std::string, std::unique_ptr<QSignalSpy>> spies_;
};

}  // namespace tavlo
