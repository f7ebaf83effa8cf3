// The door's main line: its settings, the framework start-up, the banner
// and the main menu, until the door ends through the framework.
#pragma once

namespace reelix {

[[noreturn]] void RunReelix();

}  // namespace reelix
