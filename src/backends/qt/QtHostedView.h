#pragma once

#include <QObject>
#include <QString>

#include <memory>

#include "platform/HostedView.h"

namespace tavlo {

// A view tree for a Qt window: the QML type of its root (in Tavlo.Ui) and the
// object its views reach under `contextName` (the panel's adaptor, say).
class QtHostedView final : public HostedView {
  public:
    QtHostedView(QString rootType, QString contextName, std::shared_ptr<QObject> model)
        : rootType_(std::move(rootType)),
          contextName_(std::move(contextName)),
          model_(std::move(model)) {}

    const QString& rootType() const { return rootType_; }
    const QString& contextName() const { return contextName_; }
    QObject* model() const { return model_.get(); }

  private:
    QString rootType_;
    QString contextName_;
    std::shared_ptr<QObject> model_;
};

}  // namespace tavlo
