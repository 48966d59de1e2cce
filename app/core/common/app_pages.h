#pragma once

#include "core/common/app_menu_state/app_page.h"

class QWidget;

// Builds the page of a menu entry, new each time; the caller owns it.
QWidget *buildAppPage(AppPage page);
