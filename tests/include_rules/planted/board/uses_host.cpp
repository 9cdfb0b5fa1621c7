#include "host/window_api.h"
#include "board/ok.h"
