#include "host/win32.h"
#include "board/ok.h"
