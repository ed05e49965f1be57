import QtQuick
import QtTest
import Tavlo.Ui

TestCase {
    id: test
    name: "OnboardingView"
    width: 400
    height: 352
    visible: true
    when: windowShown

    Component {
        id: onboardingView
        OnboardingView { onboarding: onboardingFixture.onboarding }
    }

    function make(state) {
        onboardingFixture.show(state);
        var view = createTemporaryObject(onboardingView, test);
        verify(view !== null);
        waitForRendering(view);
        return view;
    }

    // A form: a scaffold of the permission step ("waiting", "tapFailed"),
    // or the done step ("doneStep").
    function form(view, name) {
        var scaffold = findChild(view, name);
        verify(scaffold !== null, name);
        return scaffold;
    }

    function textOf(item, objectName) {
        var found = findChild(item, objectName);
        verify(found !== null, objectName);
        return found.text;
    }

    // The texts of the tray's facts, in order.
    function factsOf(item) {
        var lines = [];
        function collect(node) {
            for (var j = 0; j < node.children.length; ++j) {
                var child = node.children[j];
                if (child.objectName === "fact") {
                    lines.push(child.text);
                }
                collect(child);
            }
        }
        collect(item);
        return lines;
    }

    function test_forms_data() {
        return [
            { tag: "waiting", state: "permission", form: "waiting", title: "One switch.",
              subline: "macOS makes you flip this one yourself.", primary: "Open System Settings",
              tray: "Tavlo", facts: ["Catches your media keys", "Can't read your screen or files"] },
            { tag: "tap failed", state: "tapFailed", form: "tapFailed", title: "Almost.",
              subline: "Access is granted, but Tavlo's key listener didn't come up.",
              primary: "Quit & Reopen Tavlo", tray: "Tavlo",
              facts: ["Accessibility access granted", "A quick relaunch sorts it out"] },
            { tag: "done", state: "done", form: "doneStep", title: "Done.",
              subline: "Play/pause now plays and pauses.", primary: "Start listening",
              tray: "Spotify",
              facts: ["Your keys route here now", "Change it anytime from the menu bar"] },
            { tag: "done without a player", state: "doneNoPlayer", form: "doneStep", title: "Done.",
              subline: "Play/pause now plays and pauses.", primary: "Start listening",
              tray: "No player yet",
              facts: ["Install one and Tavlo finds it", "Change it anytime from the menu bar"] },
        ];
    }

    function test_forms(data) {
        var view = make(data.state);
        var shown = form(view, data.form);
        tryVerify(function() { return shown.visible && shown.opacity === 1; });
        compare(textOf(shown, "title"), data.title);
        compare(textOf(shown, "subline"), data.subline);
        compare(findChild(shown, "primaryButton").text, data.primary);
        compare(textOf(shown, "trayName"), data.tray);
        compare(factsOf(shown), data.facts);
    }

    function test_waitingLineUntilTheHelperComes() {
        var view = make("permission");
        var waiting = form(view, "waiting");
        compare(textOf(waiting, "waitingText"), "Waiting for the switch.");
        verify(findChild(waiting, "waitingLine").visible);
        compare(findChild(waiting, "later").text, "Later");

        view = make("reopenHelper");
        waiting = form(view, "waiting");
        tryVerify(function() { return !findChild(waiting, "waitingLine").visible; });
        verify(findChild(waiting, "reopenHelper").visible);
        compare(findChild(waiting, "reopenSettings").text, "Can't find it? Reopen System Settings");
        compare(findChild(waiting, "fixAndRetry").text, "Still stuck? Fix and retry");
    }

    function test_laterSkipsToDone() {
        var view = make("permission");
        mouseClick(findChild(form(view, "waiting"), "later"));
        compare(onboardingFixture.step(), "done");
        var done = form(view, "doneStep");
        compare(textOf(done, "title"), "Done.");
    }

    function test_automationQuestionOnTheDoneStep() {
        var view = make("done");
        var primer = findChild(form(view, "doneStep"), "automationPrimer");
        verify(primer.visible);
        compare(primer.text, "macOS will ask once to let Tavlo talk to Spotify.");
        view = make("doneNoPlayer");
        verify(!findChild(form(view, "doneStep"), "automationPrimer").visible);
    }

    // Return is a shortcut of the window: it answers once the window is the
    // active one. Each case has its view alone in the window, since two
    // views' shortcuts for the same key would make it ambiguous.
    function pressReturn(view) {
        tryVerify(function() { return view.Window.active; }, 30000, "the window is active");
        keyClick(Qt.Key_Return);
    }

    // Return presses "Start listening" on the done step, and nothing on the
    // permission step.
    function test_returnDoesNothingOnThePermissionStep() {
        var view = make("permission");
        form(view, "waiting");
        var before = onboardingFixture.finishes;
        var openings = onboardingFixture.openings();
        pressReturn(view);
        compare(onboardingFixture.finishes, before);
        compare(onboardingFixture.step(), "permission");
        // Nor does it press the step's own button, which opens System Settings.
        compare(onboardingFixture.openings(), openings);
        mouseClick(findChild(form(view, "waiting"), "primaryButton"));
        compare(onboardingFixture.openings(), openings + 1);
    }

    function test_returnFinishesTheDoneStep() {
        var view = make("done");
        form(view, "doneStep");
        var before = onboardingFixture.finishes;
        pressReturn(view);
        compare(onboardingFixture.finishes, before + 1);
    }

    function test_startListeningFinishes() {
        var view = make("done");
        var before = onboardingFixture.finishes;
        mouseClick(findChild(form(view, "doneStep"), "primaryButton"));
        compare(onboardingFixture.finishes, before + 1);
    }

    function test_onlyTheCurrentSegmentIsLit_data() {
        return [
            { tag: "permission", state: "permission", form: "waiting", lit: "permission",
              unlit: "done" },
            { tag: "done", state: "done", form: "doneStep", lit: "done", unlit: "permission" },
        ];
    }

    function test_onlyTheCurrentSegmentIsLit(data) {
        var view = make(data.state);
        var shown = form(view, data.form);
        verify(Qt.colorEqual(findChild(shown, "segment-" + data.lit).color, Theme.tavlo));
        verify(!Qt.colorEqual(findChild(shown, "segment-" + data.unlit).color, Theme.tavlo));
    }
}
