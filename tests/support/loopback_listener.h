// A server of the test's own that the door's line connects to.
#pragma once

namespace lintel {

// A socket listening on a free loopback port, and that port; a step that
// fails is a test failure.
int ListenOnLoopback(int& port);

}  // namespace lintel
