// Deliberately reaches up a layer: the layer check must refuse it.
#pragma once

#include "host/MicrocodeCalculator.h"
