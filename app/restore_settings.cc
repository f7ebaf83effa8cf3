#include "app/restore_settings.h"

namespace reelix {

RestoreSettings restoreSettings;

}  // namespace reelix
