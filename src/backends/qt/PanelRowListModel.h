#pragma once

#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>

#include <memory>
#include <vector>

#include "backends/qt/QtImageStore.h"
#include "ui/panel/PanelRowContent.h"

namespace tavlo {

// The player rows for QML, one per row id. Updates keep a row that stays
// (same id) in place and change only its roles, so its view keeps its hover
// state and only rows that come or go fade. Main thread.
class PanelRowListModel final : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Rows come with the panel's adaptor.")
  public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        TitleRole,
        IconKindRole,   // "app", "asset" or "symbol"
        IconNameRole,   // the asset or symbol name; "app.dashed" for an app, drawn when it has no
                        // icon
        IconImageRole,  // the key of the app icon in the image store; empty for none
        IsSelectedRole,
        IsAudioActiveRole,
        IsKeyboardHighlightedRole,
        IsKeyboardHighlightActiveRole,
        HelpTextRole,
        IsWebRole,
    };

    PanelRowListModel(std::shared_ptr<QtImageStore> images, QObject* parent = nullptr);

    void setRows(const std::vector<PanelRowContent>& rows);
    const std::vector<PanelRowContent>& rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

  private:
    std::shared_ptr<QtImageStore> images_;
    std::vector<PanelRowContent> rows_;
};

}  // namespace tavlo
