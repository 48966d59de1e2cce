#pragma once

#include "core/common/app_menu_state/app_page.h"
#include "core/common/view_registry.h"

// The page the right column shows for each menu entry.
using AppPageRegistry = ViewRegistry<AppPage>;
