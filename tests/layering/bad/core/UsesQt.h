// Deliberately includes the toolkit below the display layer: the layer check must refuse it.
#pragma once

#include <QString>
