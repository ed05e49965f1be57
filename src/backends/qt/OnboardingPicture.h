#pragma once

#include <QImage>

#include <memory>

#include "ui/Appearance.h"

namespace tavlo {

class OnboardingModel;
class QtUiEngine;

// Draws the real onboarding window over `model` the way a user sees it: the
// window's view tree on its glass background with corners of 16 points, its
// close button, and its shadow on a desktop backdrop. Animations are let run
// to their end first. Main thread; needs the application (offscreen is
// enough).
namespace OnboardingPicture {

QImage renderScene(QtUiEngine& ui, const std::shared_ptr<OnboardingModel>& model,
                   Appearance appearance);

}  // namespace OnboardingPicture

}  // namespace tavlo
