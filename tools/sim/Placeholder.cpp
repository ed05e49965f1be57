#include "base/Identity.h"
