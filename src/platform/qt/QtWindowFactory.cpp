#include "platform/qt/QtWindowFactory.h"

#include "ui/onboarding/OnboardingHostedView.h"

#include <QQmlContext>

#include <cstdio>
#include <cstdlib>

#include "platform/qt/OnboardingViewAdaptor.h"
#include "platform/qt/QtTitledWindow.h"
#include "platform/qt/QtUiEngine.h"

namespace tavlo {

namespace {
constexpr char kOnboardingRoot[] =
    "import QtQuick\nimport Tavlo.Ui\n"
    "GlassBackground { cornerRadius: %1; width: 400; height: 352; OnboardingView {} }\n";
}  // namespace

QtWindowFactory::QtWindowFactory(QtUiEngine& ui, std::shared_ptr<WindowFactory> panels)
    : ui_(ui), panels_(std::move(panels)) {}

std::shared_ptr<PanelWindow> QtWindowFactory::makePanel(const Rect& contentRect, int level,
                                                        const WindowContent& content) {
    return panels_->makePanel(contentRect, level, content);
}

std::shared_ptr<TitledWindow> QtWindowFactory::makeTitledWindow(const TitledWindowOptions& options,
                                                                const WindowContent& content) {
    auto onboarding = std::dynamic_pointer_cast<OnboardingHostedView>(content.view);
    if (!onboarding) {
        std::fprintf(stderr, "tavlo: no view for the window \"%s\"\n", options.title.c_str());
        std::abort();
    }
    auto* context = new QQmlContext(ui_.engine().rootContext());
    auto* adaptor = new OnboardingViewAdaptor(onboarding->model(), ui_.images(), context);
    context->setContextProperty(QStringLiteral("onboarding"), adaptor);
    QByteArray root = QString::fromLatin1(kOnboardingRoot).arg(content.cornerRadius).toUtf8();
    return std::make_shared<QtTitledWindow>(ui_, QString::fromStdString(options.title),
                                            options.contentRect.size, root, context);
}

}  // namespace tavlo
