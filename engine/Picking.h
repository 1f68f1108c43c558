#pragma once
// Picking: the user's selection, kept to the supported curves on usable layers. The steps
// are the run data's PickObjects and TestEntityLayer.
#include <set>

#include "dbid.h"

// The layers that made objects be left out, in the host's id order, each once. Local to
// one picking.
typedef std::set<AcDbObjectId> ExcludedLayerSet;

// The line of the layer warning for one layer, the name between the quotes and blanks.
const wchar_t* const LAYER_WARNING_LINE = L"\nlayer name: \" %s \"";
