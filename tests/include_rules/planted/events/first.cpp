#include "events/second.h"
