#include "backends/qt/PanelViewAdaptor.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "support/ChangeSignals.h"

namespace tavlo {
namespace {

// A panel with every group filled, so that each property can change.
PanelViewContent fullContent() {
    PanelViewContent content;
    content.card = {"Song", "Band", nullptr, true, true};
    content.permissionRow = PanelViewContent::PermissionRow{"Grant"};
    content.automationRow = PanelViewContent::AutomationRow{"Title", "Why", "Help"};
    content.primerRow =
        PanelViewContent::PrimerRow{"com.apple.Safari", "Question?", "Body", "Allow", "No"};
    content.labels = {"PLAYERS", "Playing", "Quit", "Quit Tavlo", "Options", "Media keys: X11"};
    return content;
}

using Change = std::function<void(PanelViewContent&)>;

// How each property of the adaptor changes. A property missing here fails
// the test: every change signal is checked.
const std::map<std::string, Change>& panelChanges() {
    static const std::map<std::string, Change> table = {
        {"cardTitle", [](PanelViewContent& c) { c.card.title = "Other"; }},
        {"cardSubtitle", [](PanelViewContent& c) { c.card.subtitle = "Other"; }},
        {"cardArtwork",
         [](PanelViewContent& c) {
             // A 1 x 1 PNG: a picture that decodes.
             static const char png[] =
                 "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x06\0\0\0\x1f\x15\xc4"
                 "\x89\0\0\0\rIDATx\x9c\x63\xf8\xcf\xc0\xf0\x1f\0\x05\0\x01\xff\x89\x99=\x1d\0\0\0"
                 "\0IEND\xae\x42\x60\x82";
             c.card.artwork =
                 std::make_shared<const Image>(Image{1, 1, std::string(png, sizeof png - 1)});
         }},
        {"showsEqualizer", [](PanelViewContent& c) { c.card.showsEqualizer = false; }},
        {"equalizerAnimates", [](PanelViewContent& c) { c.card.equalizerAnimates = false; }},
        {"permissionText", [](PanelViewContent& c) { c.permissionRow->text = "Reopen"; }},
        {"hasAutomationWarning", [](PanelViewContent& c) { c.automationRow.reset(); }},
        {"automationTitle", [](PanelViewContent& c) { c.automationRow->title = "Other"; }},
        {"automationExplanation",
         [](PanelViewContent& c) { c.automationRow->explanation = "Other"; }},
        {"automationHelp", [](PanelViewContent& c) { c.automationRow->helpText = "Other"; }},
        {"hasPrimer", [](PanelViewContent& c) { c.primerRow.reset(); }},
        {"primerBundleID",
         [](PanelViewContent& c) { c.primerRow->bundleID = "com.google.Chrome"; }},
        {"primerBody", [](PanelViewContent& c) { c.primerRow->body = "Other"; }},
        {"primerAllowTitle", [](PanelViewContent& c) { c.primerRow->allowTitle = "Other"; }},
        {"primerQuestion", [](PanelViewContent& c) { c.primerRow->question = "Other"; }},
        {"primerDismissTitle", [](PanelViewContent& c) { c.primerRow->dismissTitle = "Other"; }},
        {"playersHeader", [](PanelViewContent& c) { c.labels.playersHeader = "Other"; }},
        {"playingChip", [](PanelViewContent& c) { c.labels.playingChip = "Other"; }},
        {"quitTitle", [](PanelViewContent& c) { c.labels.quitTitle = "Other"; }},
        {"quitHelp", [](PanelViewContent& c) { c.labels.quitHelp = "Other"; }},
        {"keyCaptureLine", [](PanelViewContent& c) { c.labels.keyCaptureLine = "Other"; }},
        {"optionsName", [](PanelViewContent& c) { c.labels.optionsName = "Other"; }},
    };
    return table;
}

TEST(PanelViewAdaptorTest, EveryPropertySignalsItsChangeOnceAndNoOtherSignals) {
    auto properties = ChangeSignals::notifyingProperties(PanelViewAdaptor::staticMetaObject);
    ASSERT_FALSE(properties.empty());
    for (const QMetaProperty& property : properties) {
        SCOPED_TRACE(property.name());
        auto change = panelChanges().find(property.name());
        ASSERT_NE(change, panelChanges().end()) << "no change of this property is tested";
        PanelViewAdaptor adaptor(std::make_shared<QtImageStore>());
        PanelViewContent content = fullContent();
        adaptor.setContent(content);
        QVariant before = property.read(&adaptor);
        ChangeSignals spies(adaptor);

        change->second(content);
        adaptor.setContent(content);
        EXPECT_NE(property.read(&adaptor), before);
        std::string signal = property.notifySignal().name().toStdString();
        EXPECT_EQ(spies.takeEmitted(), (std::map<std::string, int>{{signal, 1}}));
        // The same content again changes nothing.
        adaptor.setContent(content);
        EXPECT_TRUE(spies.takeEmitted().empty());
    }
}

TEST(PanelViewAdaptorTest, RowsAreOneModelForTheAdaptorsLife) {
    PanelViewAdaptor adaptor(std::make_shared<QtImageStore>());
    PanelRowListModel* rows = adaptor.rows();
    PanelViewContent content = fullContent();
    PanelRowContent row;
    row.id = "spotify";
    content.rows = {row};
    adaptor.setContent(content);
    EXPECT_EQ(adaptor.rows(), rows);
    EXPECT_EQ(rows->rowCount(), 1);
}

}  // namespace
}  // namespace tavlo
