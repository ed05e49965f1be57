#include "ControlWindow.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextCursor>
#include <QVBoxLayout>

#include "backends/sim/SimAccessibility.h"
#include "backends/sim/SimBrowsers.h"
#include "backends/sim/SimEventTapService.h"
#include "backends/sim/SimNowPlaying.h"
#include "backends/sim/SimWorkspace.h"
#include "backends/sim/SimulatedMac.h"
#include "base/Identity.h"
#include "base/SerialQueue.h"
#include "catalogue/MediaKey.h"
#include "keys/TargetAppRegistry.h"
#include "web/WebPlayerRegistry.h"

namespace tavlo {

namespace {

constexpr const char* kDemoTitle = "Midnight City";
constexpr const char* kDemoArtist = "M83";

QPushButton* button(const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setAutoDefault(false);
    return b;
}

// A list that says so when it has nothing to choose.
void finishChoices(QComboBox* box, const QString& none) {
    if (box->count() == 0) {
        box->addItem(none);
        box->setEnabled(false);
    } else {
        box->setEnabled(true);
    }
}

// What a playing page tells the system about its media, read from the page's
// title as the sites write it: "Track - Artist - YouTube", "Track by Artist".
// A title of another shape is the track's title as it stands.
std::pair<std::string, std::string> mediaMetadata(std::string title, std::string_view site) {
    const std::string siteSuffix = " - " + std::string(site);
    if (!site.empty() && title.ends_with(siteSuffix) && title.size() > siteSuffix.size()) {
        title.erase(title.size() - siteSuffix.size());
    }
    for (std::string_view separator : {std::string_view(" - "), std::string_view(" by ")}) {
        std::size_t at = title.rfind(separator);
        if (at != std::string::npos && at > 0 && at + separator.size() < title.size()) {
            return {title.substr(0, at), title.substr(at + separator.size())};
        }
    }
    return {title, ""};
}

}  // namespace

ControlWindow::ControlWindow(SimulatedMac& mac, std::function<void()> openPanel, QWidget* parent)
    : QWidget(parent),
      mac_(mac),
      openPanel_(std::move(openPanel)),
      keyboard_(std::make_unique<SerialQueue>(queueLabel(".keyboard"),
                                              QualityOfService::userInteractive)) {
    setWindowTitle(QStringLiteral("Tavlo: simulated Mac"));
    // It stands for the world around the application (the keyboard, the
    // menu bar, other programs): it never takes the focus, so the open panel
    // stays key while its buttons are clicked.
    setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedWidth(390);
    auto* layout = new QVBoxLayout(this);

    QPushButton* panel = button(QStringLiteral("Open panel"), this);
    panel->setToolTip(QStringLiteral("Clicks the status item: opens or closes the panel"));
    connect(panel, &QPushButton::clicked, this, [this] {
        if (openPanel_) {
            openPanel_();
        }
    });
    layout->addWidget(panel);

    auto* keys = new QGroupBox(QStringLiteral("Media keys"), this);
    auto* keysRow = new QHBoxLayout(keys);
    struct KeyButton {
        const char* text;
        MediaKey key;
    };
    for (const KeyButton& k :
         {KeyButton{"Previous", MediaKey::previous}, KeyButton{"Play/Pause", MediaKey::playPause},
          KeyButton{"Next", MediaKey::next}}) {
        QPushButton* b = button(QString::fromUtf8(k.text), keys);
        MediaKey key = k.key;
        connect(b, &QPushButton::clicked, this, [this, key] { press(static_cast<int>(key)); });
        keysRow->addWidget(b);
    }
    layout->addWidget(keys);

    auto* access = new QGroupBox(QStringLiteral("Accessibility permission"), this);
    auto* accessRow = new QHBoxLayout(access);
    QPushButton* grant = button(QStringLiteral("Grant"), access);
    QPushButton* revoke = button(QStringLiteral("Revoke"), access);
    connect(grant, &QPushButton::clicked, this, [this] { mac_.accessibility().grant(); });
    connect(revoke, &QPushButton::clicked, this, [this] { mac_.accessibility().revoke(); });
    accessRow->addWidget(grant);
    accessRow->addWidget(revoke);
    layout->addWidget(access);

    auto* playing = new QGroupBox(QStringLiteral("Now playing"), this);
    auto* playingColumn = new QVBoxLayout(playing);
    auto* playingRow = new QHBoxLayout();
    auto* playingButtons = new QHBoxLayout();
    playingColumn->addLayout(playingRow);
    playingColumn->addLayout(playingButtons);
    players_ = new QComboBox(playing);
    QPushButton* refresh = button(QStringLiteral("Refresh"), playing);
    QPushButton* play = button(QStringLiteral("Make it play"), playing);
    QPushButton* stop = button(QStringLiteral("Nothing plays"), playing);
    connect(refresh, &QPushButton::clicked, this, [this] { refreshPlayers(); });
    connect(play, &QPushButton::clicked, this, [this] { this->play(); });
    connect(stop, &QPushButton::clicked, this, [this] { stopPlaying(); });
    playingRow->addWidget(players_, 1);
    playingRow->addWidget(refresh);
    playingButtons->addWidget(play);
    playingButtons->addWidget(stop);
    layout->addWidget(playing);

    auto* web = new QGroupBox(QStringLiteral("Web player tabs"), this);
    auto* webColumn = new QVBoxLayout(web);
    auto* webRow = new QHBoxLayout();
    auto* webButtons = new QHBoxLayout();
    webColumn->addLayout(webRow);
    webColumn->addLayout(webButtons);
    tabs_ = new QComboBox(web);
    QPushButton* refreshTabList = button(QStringLiteral("Refresh"), web);
    playTab_ = button(QStringLiteral("Make the tab play"), web);
    stopTab_ = button(QStringLiteral("Stop the tab"), web);
    connect(refreshTabList, &QPushButton::clicked, this, [this] { this->refreshTabs(); });
    connect(playTab_, &QPushButton::clicked, this, [this] { this->playTab(true); });
    connect(stopTab_, &QPushButton::clicked, this, [this] { this->playTab(false); });
    webRow->addWidget(tabs_, 1);
    webRow->addWidget(refreshTabList);
    webButtons->addWidget(playTab_);
    webButtons->addWidget(stopTab_);
    layout->addWidget(web);

    layout->addWidget(new QLabel(QStringLiteral("What the players received:"), this));
    received_ = new QPlainTextEdit(this);
    received_->setReadOnly(true);
    received_->setMinimumHeight(220);
    layout->addWidget(received_, 1);

    refreshPlayers();
    refreshTabs();
}

void ControlWindow::placeBesideOnboarding() {
    // The onboarding window takes the middle of the screen; this one keeps to
    // the right edge, where a desktop without a window manager leaves it.
    adjustSize();
    if (QScreen* screen = this->screen()) {
        QRect available = screen->availableGeometry();
        move(available.right() - width() - 24, available.top() + 24);
    }
}

void ControlWindow::appendReceived(const QString& line) {
    QMetaObject::invokeMethod(
        this,
        [this, line] {
            received_->appendPlainText(line);
            // The newest line in view: it answers the click just made.
            received_->moveCursor(QTextCursor::End);
            received_->ensureCursorVisible();
        },
        Qt::QueuedConnection);
}

ControlWindow::~ControlWindow() = default;

void ControlWindow::press(int key) {
    auto mediaKey = static_cast<MediaKey>(key);
    using Phase = SimEventTapService::KeyPhase;
    SimEventTapService& taps = mac_.eventTaps();
    keyboard_->async([&taps, mediaKey] {
        taps.inject(SimEventTapService::mediaKeyEvent(mediaKey, Phase::down));
        taps.inject(SimEventTapService::mediaKeyEvent(mediaKey, Phase::up));
    });
}

void ControlWindow::refreshPlayers() {
    players_->clear();
    for (const TargetApp& app : TargetAppRegistry::all()) {
        if (!app.isWeb() && mac_.workspace().isRunning(app.bundleID)) {
            players_->addItem(QString::fromStdString(app.displayName),
                              QString::fromStdString(app.bundleID));
        }
    }
    finishChoices(players_, QStringLiteral("No player runs"));
}

void ControlWindow::play() {
    QString bundleID = players_->currentData().toString();
    if (bundleID.isEmpty()) {
        return;
    }
    SimNowPlaying::Session session;
    session.ownerBundleID = bundleID.toStdString();
    session.title = kDemoTitle;
    session.artist = kDemoArtist;
    session.playing = true;
    mac_.nowPlaying().setSession(session);
    appendReceived(QStringLiteral("# now playing: ") + players_->currentText());
}

void ControlWindow::stopPlaying() {
    mac_.nowPlaying().setSession(std::nullopt);
    appendReceived(QStringLiteral("# nothing plays"));
}

void ControlWindow::refreshTabs() {
    tabs_->clear();
    for (const SimBrowsers::ListedTab& listed : mac_.browsers().allTabs()) {
        if (!mac_.workspace().isRunning(listed.bundleID) ||
            !WebPlayerRegistry::targetForURL(listed.tab.url)) {
            continue;
        }
        QString title = QString::fromStdString(listed.tab.title);
        QString text = (title.isEmpty() ? QString::fromStdString(listed.tab.url) : title) +
                       QStringLiteral(" (") + QString::fromStdString(listed.browserName) +
                       QStringLiteral(")");
        tabs_->addItem(text, QStringList{QString::fromStdString(listed.bundleID),
                                         QString::fromStdString(listed.tab.url), title});
    }
    finishChoices(tabs_, QStringLiteral("No web player tab is open"));
    // Without a tab, there is nothing to make play or stop.
    playTab_->setEnabled(tabs_->isEnabled());
    stopTab_->setEnabled(tabs_->isEnabled());
}

void ControlWindow::playTab(bool playing) {
    QStringList tab = tabs_->currentData().toStringList();
    if (tab.size() != 3) {
        return;
    }
    std::string bundleID = tab[0].toStdString();
    if (!mac_.browsers().setTabPlaying(bundleID, tab[1].toStdString(), playing)) {
        appendReceived(QStringLiteral("# that tab is gone; refresh the list"));
        return;
    }
    // The browser owns the system's session while its tab plays, with the
    // track and artist the page gives as its media's details.
    std::string pageTitle = tab[2].toStdString();
    auto target = WebPlayerRegistry::targetForURL(tab[1].toStdString());
    auto [title, artist] = mediaMetadata(pageTitle, target ? target->displayName : "");
    SimNowPlaying::Session session;
    session.ownerBundleID = bundleID;
    session.title = title;
    session.artist = artist;
    session.playing = playing;
    mac_.nowPlaying().setSession(session);
    appendReceived((playing ? QStringLiteral("# now playing: ") : QStringLiteral("# paused: ")) +
                   tabs_->currentText());
}

}  // namespace tavlo
