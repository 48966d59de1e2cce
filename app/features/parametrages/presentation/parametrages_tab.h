#pragma once

#include "core/common/view_registry.h"

// The settings page's tabs, in their order on the bar.
enum class ParametragesTab { infosEntreprise, cfp, produits, contenantPesee, configCom, autres };

// The view of each settings tab, registered by the feature that provides it.
using ParametragesTabRegistry = ViewRegistry<ParametragesTab>;
