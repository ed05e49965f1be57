#include "backends/qt/PanelRowListModel.h"

#include <algorithm>

#include "base/ThreadCheck.h"

namespace tavlo {

namespace {

constexpr char kMissingAppSymbol[] = "app.dashed";

int indexOf(const std::vector<PanelRowContent>& rows, const std::string& id, std::size_t from) {
    for (std::size_t i = from; i < rows.size(); ++i) {
        if (rows[i].id == id) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace

PanelRowListModel::PanelRowListModel(std::shared_ptr<QtImageStore> images, QObject* parent)
    : QAbstractListModel(parent), images_(std::move(images)) {}

void PanelRowListModel::setRows(const std::vector<PanelRowContent>& next) {
    TAVLO_CHECK_MAIN_THREAD("PanelRowListModel");
    // Rows that leave.
    for (int i = static_cast<int>(rows_.size()) - 1; i >= 0; --i) {
        if (indexOf(next, rows_[static_cast<std::size_t>(i)].id, 0) < 0) {
            beginRemoveRows({}, i, i);
            rows_.erase(rows_.begin() + i);
            endRemoveRows();
        }
    }
    // Rows that move, come or change, in the new order.
    for (std::size_t i = 0; i < next.size(); ++i) {
        int at = indexOf(rows_, next[i].id, i);
        int row = static_cast<int>(i);
        if (at < 0) {
            beginInsertRows({}, row, row);
            rows_.insert(rows_.begin() + row, next[i]);
            endInsertRows();
            continue;
        }
        if (at != row) {
            beginMoveRows({}, at, at, {}, row);
            std::rotate(rows_.begin() + row, rows_.begin() + at, rows_.begin() + at + 1);
            endMoveRows();
        }
        if (!(rows_[i] == next[i])) {
            rows_[i] = next[i];
            Q_EMIT dataChanged(index(row), index(row));
        }
    }
}

int PanelRowListModel::rowCount(const QModelIndex& parent) const {
    TAVLO_CHECK_MAIN_THREAD("PanelRowListModel");
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant PanelRowListModel::data(const QModelIndex& index, int role) const {
    TAVLO_CHECK_MAIN_THREAD("PanelRowListModel");
    if (!index.isValid() || index.row() >= static_cast<int>(rows_.size())) {
        return {};
    }
    const PanelRowContent& row = rows_[static_cast<std::size_t>(index.row())];
    switch (role) {
        case IdRole:
            return QString::fromStdString(row.id);
        case TitleRole:
            return QString::fromStdString(row.title);
        case IconKindRole:
            if (std::holds_alternative<RowIcon::Asset>(row.icon.value)) {
                return QStringLiteral("asset");
            }
            if (std::holds_alternative<RowIcon::Symbol>(row.icon.value)) {
                return QStringLiteral("symbol");
            }
            return QStringLiteral("app");
        case IconNameRole:
            if (auto* asset = std::get_if<RowIcon::Asset>(&row.icon.value)) {
                return QString::fromStdString(asset->name);
            }
            if (auto* symbol = std::get_if<RowIcon::Symbol>(&row.icon.value)) {
                return QString::fromStdString(symbol->name);
            }
            return QString(kMissingAppSymbol);
        case IconImageRole:
            return images_->keyFor(row.appIcon);
        case IsSelectedRole:
            return row.isSelected;
        case IsAudioActiveRole:
            return row.isAudioActive;
        case IsKeyboardHighlightedRole:
            return row.isKeyboardHighlighted;
        case IsKeyboardHighlightActiveRole:
            return row.isKeyboardHighlightActive;
        case HelpTextRole:
            return QString::fromStdString(row.helpText);
        case IsWebRole:
            return row.isWeb;
        default:
            return {};
    }
}

QHash<int, QByteArray> PanelRowListModel::roleNames() const {
    TAVLO_CHECK_MAIN_THREAD("PanelRowListModel");
    return {{IdRole, "rowId"},
            {TitleRole, "title"},
            {IconKindRole, "iconKind"},
            {IconNameRole, "iconName"},
            {IconImageRole, "iconImage"},
            {IsSelectedRole, "isSelected"},
            {IsAudioActiveRole, "isAudioActive"},
            {IsKeyboardHighlightedRole, "isKeyboardHighlighted"},
            {IsKeyboardHighlightActiveRole, "isKeyboardHighlightActive"},
            {HelpTextRole, "helpText"},
            {IsWebRole, "isWeb"}};
}

}  // namespace tavlo
