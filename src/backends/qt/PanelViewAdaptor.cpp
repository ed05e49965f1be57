#include "backends/qt/PanelViewAdaptor.h"

#include <QBuffer>
#include <QImageReader>

#include "base/ThreadCheck.h"

namespace tavlo {

namespace {

QString qtText(const std::string& value) {
    return QString::fromStdString(value);
}

template <class Row, class Field>
QString field(const std::optional<Row>& row, Field Row::*member) {
    return row ? qtText((*row).*member) : QString();
}

bool decodes(const std::shared_ptr<const Image>& image) {
    if (!image) {
        return false;
    }
    QByteArray bytes =
        QByteArray::fromRawData(image->data.data(), static_cast<qsizetype>(image->data.size()));
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    return reader.canRead() && reader.size().isValid();
}

}  // namespace

PanelViewAdaptor::PanelViewAdaptor(std::shared_ptr<QtImageStore> images, QObject* parent)
    : QObject(parent), images_(images), rows_(images, this) {}

void PanelViewAdaptor::setContent(const PanelViewContent& next) {
    TAVLO_CHECK_MAIN_THREAD("PanelViewAdaptor");
    PanelViewContent previous = std::exchange(content_, next);
    // A picture that does not decode shows as none: the placeholder.
    cardArtwork_ =
        decodes(content_.card.artwork) ? images_->keyFor(content_.card.artwork) : QString();
    // Pictures compare by identity here: a new artwork is a change.
    if (!(previous.card == content_.card) || previous.card.artwork != content_.card.artwork) {
        Q_EMIT cardChanged();
    }
    if (!(previous.permissionRow == content_.permissionRow)) {
        Q_EMIT permissionChanged();
    }
    if (!(previous.automationRow == content_.automationRow)) {
        Q_EMIT automationChanged();
    }
    if (!(previous.primerRow == content_.primerRow)) {
        Q_EMIT primerChanged();
    }
    if (!(previous.labels == content_.labels)) {
        Q_EMIT labelsChanged();
    }
    rows_.setRows(content_.rows);
}

QString PanelViewAdaptor::cardTitle() const {
    TAVLO_CHECK_MAIN_THREAD("PanelViewAdaptor");
    return qtText(content_.card.title);
}
QString PanelViewAdaptor::cardSubtitle() const {
    TAVLO_CHECK_MAIN_THREAD("PanelViewAdaptor");
    return qtText(content_.card.subtitle);
}
QString PanelViewAdaptor::permissionText() const {
    TAVLO_CHECK_MAIN_THREAD("PanelViewAdaptor");
    return field(content_.permissionRow, &PanelViewContent::PermissionRow::text);
}
QString PanelViewAdaptor::automationTitle() const {
    TAVLO_CHECK_MAIN_THREAD("PanelViewAdaptor");
    return field(content_.automationRow, &PanelViewContent::AutomationRow::title);
}
QString PanelViewAdaptor::automationExplanation() const {
    TAVLO_CHECK_MAIN_THREAD("PanelViewAdaptor");
    return field(content_.automationRow, &PanelViewContent::AutomationRow::explanation);
}
QString PanelViewAdaptor::automationHelp() const {
    TAVLO_CHECK_MAIN_THREAD("PanelViewAdaptor");
    return field(content_.automationRow, &PanelViewContent::AutomationRow::helpText);
}
QString PanelViewAdaptor::primerBundleID() const {
    TAVLO_CHECK_MAIN_THREAD("PanelViewAdaptor");
    return field(content_.primerRow, &PanelViewContent::PrimerRow::bundleID);
}
QString PanelViewAdaptor::primerBody() const {
    TAVLO_CHECK_MAIN_THREAD("PanelViewAdaptor");
    return field(content_.primerRow, &PanelViewContent::PrimerRow::body);
}
QString PanelViewAdaptor::primerAllowTitle() const {
    TAVLO_CHECK_MAIN_THREAD("PanelViewAdaptor");
    return field(content_.primerRow, &PanelViewContent::PrimerRow::allowTitle);
}
QString PanelViewAdaptor::primerQuestion() const {
    TAVLO_CHECK_MAIN_THREAD("PanelViewAdaptor");
    return field(content_.primerRow, &PanelViewContent::PrimerRow::question);
}
QString PanelViewAdaptor::primerDismissTitle() const {
    TAVLO_CHECK_MAIN_THREAD("PanelViewAdaptor");
    return field(content_.primerRow, &PanelViewContent::PrimerRow::dismissTitle);
}
QString PanelViewAdaptor::playersHeader() const {
    TAVLO_CHECK_MAIN_THREAD("PanelViewAdaptor");
    return qtText(content_.labels.playersHeader);
}
QString PanelViewAdaptor::playingChip() const {
    TAVLO_CHECK_MAIN_THREAD("PanelViewAdaptor");
    return qtText(content_.labels.playingChip);
}
QString PanelViewAdaptor::quitTitle() const {
    TAVLO_CHECK_MAIN_THREAD("PanelViewAdaptor");
    return qtText(content_.labels.quitTitle);
}
QString PanelViewAdaptor::quitHelp() const {
    TAVLO_CHECK_MAIN_THREAD("PanelViewAdaptor");
    return qtText(content_.labels.quitHelp);
}
QString PanelViewAdaptor::keyCaptureLine() const {
    return qtText(content_.labels.keyCaptureLine);
}
QString PanelViewAdaptor::optionsName() const {
    TAVLO_CHECK_MAIN_THREAD("PanelViewAdaptor");
    return qtText(content_.labels.optionsName);
}

void PanelViewAdaptor::activateRow(const QString& rowID) {
    TAVLO_CHECK_MAIN_THREAD("PanelViewAdaptor");
    std::string id = rowID.toStdString();
    for (const PanelRowContent& row : content_.rows) {
        if (row.id == id && actions_.selectTarget) {
            actions_.selectTarget(row.selectionOnClick);
            return;
        }
    }
}

void PanelViewAdaptor::clearKeyboardHighlight() {
    TAVLO_CHECK_MAIN_THREAD("PanelViewAdaptor");
    if (actions_.clearKeyboardHighlight) {
        actions_.clearKeyboardHighlight();
    }
}

void PanelViewAdaptor::activatePermissionWarning() {
    TAVLO_CHECK_MAIN_THREAD("PanelViewAdaptor");
    if (content_.permissionRow && actions_.permission) {
        actions_.permission(content_.permissionRow->action);
    }
}

void PanelViewAdaptor::openAutomationSettings() {
    TAVLO_CHECK_MAIN_THREAD("PanelViewAdaptor");
    if (actions_.openAutomationSettings) {
        actions_.openAutomationSettings();
    }
}

void PanelViewAdaptor::allowBrowser() {
    TAVLO_CHECK_MAIN_THREAD("PanelViewAdaptor");
    if (content_.primerRow && actions_.allowBrowser) {
        actions_.allowBrowser(content_.primerRow->bundleID);
    }
}

void PanelViewAdaptor::dismissBrowserPrimer() {
    TAVLO_CHECK_MAIN_THREAD("PanelViewAdaptor");
    if (actions_.dismissBrowserPrimer) {
        actions_.dismissBrowserPrimer();
    }
}

void PanelViewAdaptor::showGearMenu(qreal x, qreal y) {
    TAVLO_CHECK_MAIN_THREAD("PanelViewAdaptor");
    if (actions_.showGearMenu) {
        actions_.showGearMenu(Point{x, y});
    }
}

void PanelViewAdaptor::quit() {
    TAVLO_CHECK_MAIN_THREAD("PanelViewAdaptor");
    if (actions_.quit) {
        actions_.quit();
    }
}

void PanelViewAdaptor::reportSize(qreal width, qreal height) {
    TAVLO_CHECK_MAIN_THREAD("PanelViewAdaptor");
    if (actions_.sizeChanged) {
        actions_.sizeChanged(Size{width, height});
    }
}

}  // namespace tavlo
