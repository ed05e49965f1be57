#pragma once

#include <memory>

namespace tavlo {

class HostedView;

// What a window shows: a view tree on a rounded translucent background. The
// tree fills the whole window, with no safe-area insets.
struct WindowContent {
    // The translucent material behind the view tree.
    enum class Background {
        // The system's glass effect where it has one (from macOS 26), else
        // the visual effect below.
        glassEffect,
        // A menu-material visual effect blending behind the window, always
        // active, masked to the corner radius.
        visualEffect
    };

    std::shared_ptr<HostedView> view;
    Background background = Background::visualEffect;
    double cornerRadius = 0;
    // The first click into an inactive window already acts on the control
    // under the pointer.
    bool acceptsFirstMouse = false;
};

}  // namespace tavlo
