// The door's two items of the configuration file, read once at entry.
#pragma once

#include <string>

namespace reelix {

struct RestoreSettings {
  std::string restoreBatchArgument;  // passed to the batch between file and volume
  std::string logRestores;           // "Y" or "y" turns the restore log on
};

extern RestoreSettings restoreSettings;

}  // namespace reelix
