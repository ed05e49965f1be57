import QtQuick
import QtTest
import Tavlo.Ui

TestCase {
    id: test
    name: "PanelView"
    width: 300
    height: 600
    visible: true
    when: windowShown

    Component {
        id: panelView
        PanelView { panel: fixture.panel }
    }

    function make(state) {
        fixture.show(state);
        var view = createTemporaryObject(panelView, test);
        verify(view !== null);
        waitForRendering(view);
        return view;
    }

    function textOf(view, objectName) {
        var item = findChild(view, objectName);
        verify(item !== null, objectName);
        return item.text;
    }

    function visibleChild(view, objectName) {
        var item = findChild(view, objectName);
        return item !== null && item.visible;
    }

    function test_cardTexts_data() {
        return [
            { tag: "routing off", state: "routingOff", title: "Media keys: macOS default",
              subtitle: "Click a player to route them", equalizer: false },
            { tag: "pinned idle", state: "pinnedIdle", title: "Ready when you are",
              subtitle: "Your keys go to Spotify", equalizer: false },
            { tag: "following idle", state: "following", title: "Ready when you are",
              subtitle: "Your keys follow whatever you play", equalizer: false },
            { tag: "running without info", state: "runningNoInfo", title: "Playing in VLC",
              subtitle: "", equalizer: false },
            { tag: "track", state: "playing", title: "Midnight City", subtitle: "M83",
              equalizer: true },
        ];
    }

    function test_cardTexts(data) {
        var view = make(data.state);
        compare(textOf(view, "cardTitle"), data.title);
        compare(textOf(view, "cardSubtitle"), data.subtitle);
        compare(visibleChild(view, "cardSubtitle"), data.subtitle.length > 0);
        compare(visibleChild(view, "equalizer"), data.equalizer);
        // Without artwork the placeholder shows.
        verify(visibleChild(view, "placeholder"));
        verify(!visibleChild(view, "artwork"));
    }

    // The open panel's equaliser swings only while it shows: a hidden one
    // would still redraw every frame.
    function test_equalizerMovesOnlyWhileShown_data() {
        return [
            { tag: "playing", state: "playing", shown: true },
            { tag: "paused", state: "paused", shown: false },
        ];
    }

    function test_equalizerMovesOnlyWhileShown(data) {
        var view = make(data.state);
        var equalizer = findChild(view, "equalizer");
        compare(equalizer.visible, data.shown);
        compare(equalizer.swinging, data.shown);
        fixture.show(data.shown ? "paused" : "playing");
        tryCompare(equalizer, "swinging", !data.shown);
        compare(equalizer.visible, !data.shown);
    }

    function test_headerShownWithoutPlayers() {
        var view = make("routingOff");
        compare(textOf(view, "playersHeader"), "PLAYERS");
    }

    function test_rowsAndChips() {
        var view = make("playing");
        var spotify = findChild(view, "row:spotify");
        var music = findChild(view, "row:music");
        verify(spotify !== null && music !== null);
        compare(findChild(spotify, "rowTitle").text, "Spotify");
        compare(findChild(music, "rowTitle").text, "Apple Music");
        verify(spotify.isSelected);
        compare(spotify.tooltip,
                "Media keys are pinned to Spotify. Click to follow what's playing instead.");
        compare(music.tooltip, "Pin media keys to Apple Music");
        tryVerify(function() { return findChild(spotify, "playingChip").visible; });
        verify(!findChild(music, "playingChip").visible);
        compare(findChild(spotify, "playingChipLabel").text, "Playing");
        // No icon was found: the dashed symbol stands in.
        verify(findChild(spotify, "symbolIcon").visible);
    }

    // A row's tool tip is made on the first hover, with the row's help text:
    // the panel opens without it (and without Qt Quick Controls).
    function test_toolTipIsMadeOnTheFirstHover() {
        // The pointer below the panel, where the earlier cases may have left
        // it over a row.
        mouseMove(test, test.width - 1, test.height - 1);
        var view = make("playing");
        var music = findChild(view, "row:music");
        var popup = findChild(music, "toolTipPopup");
        verify(popup !== null);
        compare(popup.item, null);
        mouseMove(music, 40, 10);
        tryVerify(function() { return popup.item !== null; });
        compare(popup.item.text, "Pin media keys to Apple Music");
        verify(popup.item.shown);
        mousePress(music, 40, 10);
        verify(!popup.item.shown);
        mouseRelease(music, 40, 10);
    }

    function test_webRowAppearsWithItsAsset() {
        var view = make("following");
        var youtube = findChild(view, "row:youtube-web");
        verify(youtube !== null);
        verify(findChild(youtube, "assetIcon").visible);
        tryCompare(youtube, "opacity", 1);
    }

    function test_clickPicksTheRow() {
        var view = make("pinnedIdle");
        var before = fixture.selections;
        mouseClick(findChild(view, "row:music"));
        compare(fixture.selections, before + 1);
        compare(fixture.lastSelection, "music");
        mouseClick(findChild(view, "row:spotify"));
        compare(fixture.lastSelection, "<none>");
    }

    function test_hoverClearsTheKeyboardHighlight() {
        var view = make("highlighted");
        var music = findChild(view, "row:music");
        var spotify = findChild(view, "row:spotify");
        verify(music.highlighted);
        mouseMove(spotify, 20, 10);
        // A keyboard highlight suppresses the hover highlight until cleared.
        verify(spotify.isHovering);
        verify(!spotify.highlighted);
        var clears = fixture.highlightClears;
        verify(clears >= 1);
        fixture.show("pinnedIdle");
        tryVerify(function() { return spotify.highlighted; });
        mouseMove(music, 20, 10);
        compare(fixture.highlightClears, clears + 1);
    }

    function test_permissionRow() {
        var view = make("needsGrant");
        tryVerify(function() { return visibleChild(view, "permissionText"); });
        compare(textOf(view, "permissionText"), "Grant Accessibility Access\u2026");
        var before = fixture.permissionActions;
        mouseClick(findChild(view, "permissionText"));
        compare(fixture.permissionActions, before + 1);
        fixture.show("routingOff");
        tryVerify(function() { return !visibleChild(view, "permissionText"); });
    }

    function test_automationRow() {
        var view = make("automation");
        tryVerify(function() { return visibleChild(view, "automationTitle"); });
        compare(textOf(view, "automationTitle"), "Spotify can't hear Tavlo");
        compare(textOf(view, "automationExplanation"), "Turn it on.");
    }

    function test_primerExpands() {
        var view = make("primer");
        tryVerify(function() { return visibleChild(view, "primerHeader"); });
        compare(textOf(view, "primerQuestion"), "SoundCloud or YouTube in a browser?");
        verify(!visibleChild(view, "primerDetails"));
        mouseClick(findChild(view, "primerHeader"));
        tryVerify(function() { return visibleChild(view, "primerDetails"); });
        verify(textOf(view, "primerBody").indexOf("Your keys already control Safari") === 0);
        compare(textOf(view, "primerAllowLabel"), "Allow for Safari");
        mouseClick(findChild(view, "primerAllow"));
        compare(fixture.allowedBrowser, "com.apple.Safari");
    }

    function test_noThanksDismissesWithoutAllowing() {
        var view = make("primer");
        tryVerify(function() { return visibleChild(view, "primerHeader"); });
        mouseClick(findChild(view, "primerHeader"));
        tryVerify(function() { return visibleChild(view, "primerDismiss"); });
        compare(textOf(view, "primerDismissLabel"), "No thanks");
        var allowed = fixture.allowedBrowser;
        var before = fixture.primerDismissals;
        mouseClick(findChild(view, "primerDismiss"));
        compare(fixture.primerDismissals, before + 1);
        compare(fixture.allowedBrowser, allowed);
    }

    function test_artworkShowsInPlaceOfThePlaceholder() {
        var view = make("playingArtwork");
        var artwork = findChild(view, "artwork");
        verify(artwork.visible);
        verify(!visibleChild(view, "placeholder"));
        // Loaded off the panel's thread, then shown.
        tryCompare(artwork, "status", Image.Ready);
        verify(artwork.paintedWidth > 0);
    }

    // The pinned row's chip is the solid accent; another playing row's is a
    // light wash of it.
    function test_chipIsSolidOnlyOnThePinnedRow_data() {
        return [
            { tag: "pinned", state: "playing", solid: true },
            { tag: "following", state: "playingFollowing", solid: false },
        ];
    }

    function test_chipIsSolidOnlyOnThePinnedRow(data) {
        var view = make(data.state);
        var chip = findChild(findChild(view, "row:spotify"), "playingChip");
        tryVerify(function() { return chip.visible; });
        compare(chip.solid, data.solid);
        tryVerify(function() { return Qt.colorEqual(chip.color, Theme.tavlo) === data.solid; });
        if (!data.solid) {
            verify(chip.color.a < 0.5);
        }
    }

    function test_quitAsksToTerminate() {
        var view = make("routingOff");
        compare(textOf(view, "quitLabel"), "Quit");
        compare(findChild(view, "quitButton").tooltip, "Quit Tavlo");
        var before = fixture.quits;
        mouseClick(findChild(view, "quitButton"));
        compare(fixture.quits, before + 1);
    }

    // Top to bottom: the card, the notices, the players in their order, the
    // browser offer, the footer.
    function test_sectionsInOrder() {
        var view = make("primer");
        tryVerify(function() { return visibleChild(view, "primerHeader"); });
        function top(objectName) {
            var item = findChild(view, objectName);
            verify(item !== null, objectName);
            return item.mapToItem(view, 0, 0).y;
        }
        verify(top("cardTitle") < top("playersHeader"));
        verify(top("playersHeader") < top("row:spotify"));
        verify(top("row:spotify") < top("row:music"));
        verify(top("row:music") < top("primerHeader"));
        verify(top("primerHeader") < top("quitButton"));
    }

    function test_noticesHiddenByDefault() {
        var view = make("routingOff");
        verify(!visibleChild(view, "permissionText"));
        verify(!visibleChild(view, "automationTitle"));
        verify(!visibleChild(view, "primerHeader"));
    }
}
