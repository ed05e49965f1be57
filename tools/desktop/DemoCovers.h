#pragma once

namespace tavlo {

class SimHttpResponder;

// The song search of the desktop program's simulated Mac: it knows the demo's
// tracks (what the control window and the tour's tabs play) and serves a cover
// for each, drawn here, so the panel's card shows a picture as on a Mac.
void serveDemoCovers(SimHttpResponder& http);

}  // namespace tavlo
