#pragma once

#include <QObject>
#include <QString>

#include <memory>

#include "platform/HostedView.h"

namespace tavlo {

// A view tree for a Qt window: the QML type of its root (in Tavlo.Ui) and the
// object its views read, given to the root's property `modelProperty` (the
// panel's adaptor as PanelView's `panel`, say).
class QtHostedView final : public HostedView {
  public:
    QtHostedView(QString rootType, QString modelProperty, std::shared_ptr<QObject> model)
        : rootType_(std::move(rootType)),
          modelProperty_(std::move(modelProperty)),
          model_(std::move(model)) {}

    const QString& rootType() const { return rootType_; }
    const QString& modelProperty() const { return modelProperty_; }
    QObject* model() const { return model_.get(); }

  private:
    QString rootType_;
    QString modelProperty_;
    std::shared_ptr<QObject> model_;
};

}  // namespace tavlo
