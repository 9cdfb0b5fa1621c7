#include "events/first.h"
