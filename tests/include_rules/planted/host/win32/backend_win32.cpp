#include <windows.h>
#include "host/backend.h"
