#include "core/Master.h"

namespace hl {}
